// make-files FOLDER COUNT SIZE writes files of random bytes, and prints the name, the length and the MD5 of each.
// With a size of 0 the sizes are log-normal, with a mean of 0.5 MB and at most 32 MiB, and the same in every run.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

#include "base/crypto/digest.h"
#include "base/crypto/random.h"
#include "base/files/files.h"

namespace {

/// Written out, because the standard leaves the results of its own distributions to each library.
size_t LogNormalSize(std::minstd_rand0& random) {
    const auto uniform = [&] { return static_cast<double>(random()) / std::minstd_rand0::modulus; };
    const double radius = std::sqrt(-2 * std::log(uniform()));
    const double normal = radius * std::cos(2 * std::numbers::pi * uniform());
    return std::min<size_t>(static_cast<size_t>(125'000 * std::exp(1.7 * normal)) + 1, 32 << 20);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const size_t size = std::stoul(argv[3]);
    std::minstd_rand0 random(20);
    for (int left = std::stoi(argv[2]); left > 0; --left) {
        const std::string bytes = base::RandomBytes(size > 0 ? size : LogNormalSize(random));
        const std::string hash = base::Md5Hex(bytes);
        const std::string path = std::string(argv[1]) + "/" + hash + ".bundle";
        base::WriteFile(path, bytes);
        std::printf("%s %zu %s\n", path.c_str(), bytes.size(), hash.c_str());
    }
}
