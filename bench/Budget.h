#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

// Records a budget line, printed after all benchmarks ran:
//   budget NAME VALUE UNIT <= LIMIT ok|OVER
void budget(const std::string& name, double value, const std::string& unit, double limit);

// Median of per-sample times in seconds; each sample times `batch` calls of f.
template <class F>
double medianSeconds(F&& f, int samples, int batch = 1) {
    std::vector<double> t;
    t.reserve(samples);
    for (int s = 0; s < samples; ++s) {
        const auto a = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i) f();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double>(b - a).count() / batch);
    }
    std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
    return t[t.size() / 2];
}

}  // namespace bench
