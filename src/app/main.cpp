#include "app/Game.h"

int main() {
    app::Game game({});
    game.Boot();
    return 0;
}
