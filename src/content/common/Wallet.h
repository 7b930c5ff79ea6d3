#pragma once

namespace engine {
class Engine;
class Transform;
} // namespace engine

namespace game {
class T_Money;
}

namespace content {

/// The wallet of a garage scene: "Wallet" in the top corner of `canvas`, with its balance label
/// "Wallet/Coins" and the buy and error sounds on its own object. It keeps the balance under
/// "Coins", as every other part of the game does.
game::T_Money* BuildWallet(engine::Engine& engine, engine::Transform* canvas);

} // namespace content
