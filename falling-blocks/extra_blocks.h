// The landings of the special blocks: the bomb blasts the 3 by 3 square around it, the weight
// sinks to the bottom crushing its columns, the water balloon bursts into up to three squares
// of water. Each takes the committed cells of gPiece, may list rows for removal and lower the
// score; the removal phase (board.h) follows in every case.
#pragma once

namespace tumbleon {

void bombLanding();
void weightLanding();
void waterLanding();
// Water into the empty cell (x, y); a row it fills is listed and flashed when visible.
void placeWater(int x, int y);

}  // namespace tumbleon
