/*
 * Maps a corner sensor's number, counted from 1, to its flag, counted from 0: sensor 3 drives
 * `t2`.
 */
#include "kit/levels/ParkingBay.h"

namespace kit::levels {

bool ParkingBay::SetCorner(int tNum, bool inside) {
    switch (tNum) {
    case 1:
        t0 = inside;
        return true;
    case 2:
        t1 = inside;
        return true;
    case 3:
        t2 = inside;
        return true;
    case 4:
        t3 = inside;
        return true;
    default:
        return false;
    }
}

} // namespace kit::levels
