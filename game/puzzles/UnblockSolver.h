#pragma once

#include <optional>
#include <vector>

namespace gh {

// The shortest solution of an unblock position, counting one move for a slide of one block by
// any number of free cells. Breadth-first over every reachable position.
class UnblockSolver {
  public:
    struct Block {
        int x = 0, y = 0, length = 2;
        bool horizontal = true;
    };
    struct Move {
        int block = 0;
        int cells = 0;  // along the block's axis: + right or down
    };

    // Empty when the target cannot reach the exit; an empty list when it stands there.
    static std::optional<std::vector<Move>> solve(int width, int height,
                                                  const std::vector<Block>& blocks, int target,
                                                  int finishX, int finishY);
};

}  // namespace gh
