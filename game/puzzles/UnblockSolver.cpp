/*
 * Searches breadth-first over block layouts for the fewest slides that bring the target to the
 * exit. A layout is a string with one byte per block, which also serves as the hash key. Each
 * layout taken from the queue is painted into a grid, and every slide possible from it yields a
 * new layout. The map of seen layouts both stops repeats and holds the link back to the parent,
 * from which the answer is rebuilt.
 */
#include "game/puzzles/UnblockSolver.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace gh {

namespace {
using State = std::string;  // one position along its axis per block

// The target's far end, right or lower, must be on the exit cell: a horizontal target of length 2
// at position 4 covers 4 and 5, so it solves for fx 5.
bool solved(const std::vector<UnblockSolver::Block>& b, const State& s, int target, int fx,
            int fy) {
    const auto& t = b[static_cast<std::size_t>(target)];
    const int pos = static_cast<unsigned char>(s[static_cast<std::size_t>(target)]);
    const int x = t.horizontal ? pos : t.x, y = t.horizontal ? t.y : pos;
    return t.horizontal ? (y == fy && x + t.length - 1 == fx) : (x == fx && y + t.length - 1 == fy);
}
}  // namespace

std::optional<std::vector<UnblockSolver::Move>> UnblockSolver::solve(
    int width, int height, const std::vector<Block>& blocks, int target, int finishX, int finishY) {
    if (target < 0 || target >= static_cast<int>(blocks.size())) return std::nullopt;
    State start;
    for (const auto& b : blocks) start.push_back(static_cast<char>(b.horizontal ? b.x : b.y));
    if (solved(blocks, start, target, finishX, finishY)) return std::vector<Move>{};

    struct From {
        State prev;
        Move move;
    };
    std::unordered_map<State, From> seen;
    seen.emplace(start, From{});
    std::deque<State> queue{start};
    // Cells are indexed as y * width + x without a bounds check, so the blocks passed in must lie
    // inside the field.
    std::vector<int> grid(static_cast<std::size_t>(width * height));
    while (!queue.empty()) {
        const State s = queue.front();
        queue.pop_front();
        std::fill(grid.begin(), grid.end(), -1);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const auto& b = blocks[i];
            const int p = static_cast<unsigned char>(s[i]);
            for (int k = 0; k < b.length; ++k) {
                const int x = b.horizontal ? p + k : b.x, y = b.horizontal ? b.y : p + k;
                grid[static_cast<std::size_t>(y * width + x)] = static_cast<int>(i);
            }
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const auto& b = blocks[i];
            const int p = static_cast<unsigned char>(s[i]);
            const int limit = b.horizontal ? width : height;
            for (int dir : {-1, 1}) {
                for (int np = p + dir; np >= 0 && np + b.length <= limit; np += dir) {
                    // Only the leading cell needs testing, as the earlier steps proved the cells
                    // behind it free. With p = 1 and length 2, a step right gives np = 2 and tests
                    // cell 3.
                    const int lead = dir > 0 ? np + b.length - 1 : np;
                    const int x = b.horizontal ? lead : b.x, y = b.horizontal ? b.y : lead;
                    if (grid[static_cast<std::size_t>(y * width + x)] != -1) break;
                    State t = s;
                    t[i] = static_cast<char>(np);
                    // A known layout is skipped but the slide goes on, since a stop further along
                    // may still be new.
                    if (seen.count(t)) continue;
                    seen.emplace(t, From{s, Move{static_cast<int>(i), np - p}});
                    // Testing when a layout is first reached still gives a shortest path, because
                    // layouts are reached in order of move count.
                    if (solved(blocks, t, target, finishX, finishY)) {
                        std::vector<Move> path;
                        // Walks the parent links backwards, so moves go in at the front. The
                        // start's own entry holds no real move, which is why the loop ends there.
                        for (State at = t; at != start;) {
                            const From& f = seen.at(at);
                            path.insert(path.begin(), f.move);
                            at = f.prev;
                        }
                        return path;
                    }
                    queue.push_back(std::move(t));
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace gh
