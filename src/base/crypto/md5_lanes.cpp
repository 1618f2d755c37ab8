/*
 * Advances the MD5 states of many messages at once, one message to a lane. AdvanceMd5 takes a
 * table of kernels, detected once for each kind wanted, and runs groups of lanes in passes until
 * no blocks are left. The kernels come from the same included rounds, built for plain registers
 * and, on x86 with Clang, for vectors of 8 and 16 lanes. Lanes carry whole blocks only; FinishMd5
 * then pads what remains of a message and turns its state into the digest.
 */
#include "base/crypto/md5_lanes.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#if defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define BASE_MD5_X86 1
#endif

namespace base {
namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Rotation counts of MD5: a row for each round, whose four counts repeat through its 16 steps.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The message word that a step uses. Each round visits all 16 words in an order of its own: step
// 17 has round 1 and i = 1, so it takes word (5 + 1) % 16 = 6.
constexpr int WordOf(int step) {
    const int round = step / 16;
    const int i = step % 16;
    return round == 0 ? i : round == 1 ? (5 * i + 1) % 16 : round == 2 ? (3 * i + 5) % 16 : (7 * i) % 16;
}

// The empty assembly claims to change the value, so the optimizer must have it ready in a register
// here and cannot regroup arithmetic across this point. It adds no instruction of its own.
[[gnu::always_inline]] inline void Settle(uint32_t& value) {
#ifdef __GNUC__
    asm("" : "+r"(value));
#endif
}

/// The words of a few lanes in plain registers: their steps interleave, where one lane alone leaves the processor
/// waiting on each step.
template <int N>
struct Words {
    uint32_t lane[N];

    uint32_t& operator[](int i) { return lane[i]; }
    friend Words operator~(const Words& a) {
        // Operations with one operand pass `a` twice and ignore the second value, so that they can
        // share Each.
        return Each(a, a, [](uint32_t x, uint32_t) { return ~x; });
    }
    friend Words operator+(const Words& a, const Words& b) { return Each(a, b, std::plus()); }
    friend Words operator+(const Words& a, uint32_t b) {
        return Each(a, a, [b](uint32_t x, uint32_t) { return x + b; });
    }
    friend Words operator^(const Words& a, const Words& b) { return Each(a, b, std::bit_xor()); }
    friend Words operator&(const Words& a, const Words& b) { return Each(a, b, std::bit_and()); }
    friend Words operator|(const Words& a, const Words& b) { return Each(a, b, std::bit_or()); }
    friend Words operator<<(const Words& a, int n) {
        return Each(a, a, [n](uint32_t x, uint32_t) { return x << n; });
    }
    friend Words operator>>(const Words& a, int n) {
        return Each(a, a, [n](uint32_t x, uint32_t) { return x >> n; });
    }
    Words& operator+=(const Words& b) { return *this = *this + b; }

    template <class Op>
    [[gnu::always_inline]] static Words Each(const Words& a, const Words& b, Op op) {
        Words result;
        for (int i = 0; i < N; ++i) result.lane[i] = op(a.lane[i], b.lane[i]);
        return result;
    }
};

template <int N>
[[gnu::always_inline]] inline void Settle(Words<N>& value) {
    for (int i = 0; i < N; ++i) Settle(value.lane[i]);
}

#include "base/crypto/md5_rounds.inc"

// Builds the word by shifts, so neither the alignment of `p` nor the processor's byte order
// matters: the bytes 01 02 00 00 give 0x0201.
uint32_t LoadLittle(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Gathers by word, not by lane: m[w] gets word w of every lane's block, where `at` is the block's
// byte offset in each lane's data.
template <int N>
[[gnu::always_inline]] inline void LoadWords(Words<N>* m, const unsigned char* const* data, size_t at) {
    for (int w = 0; w < 16; ++w) {
        for (int i = 0; i < N; ++i) m[w].lane[i] = LoadLittle(data[i] + at + 4 * w);
    }
}

// A plain function around the template, so that its address can go into the kernel table and be
// compared there.
void AdvanceTwo(Md5State* const* states, const unsigned char* const* data, size_t blocks) {
    AdvanceWide<Words<2>, 2, LoadWords<2>>(states, data, blocks);
}

void AdvanceThree(Md5State* const* states, const unsigned char* const* data, size_t blocks) {
    AdvanceWide<Words<3>, 3, LoadWords<3>>(states, data, blocks);
}

// The state is worked on in a local copy and written back after the last block; with zero blocks
// it stays as it was.
void AdvanceOne(Md5State& state, const unsigned char* data, size_t blocks) {
    uint32_t words[4];
    std::copy(state.words.begin(), state.words.end(), words);
    for (; blocks > 0; --blocks, data += kMd5BlockSize) {
        uint32_t m[16];
        for (int i = 0; i < 16; ++i) m[i] = LoadLittle(data + 4 * i);
        Compress(words, m);
    }
    std::copy(words, words + 4, state.words.begin());
}

#ifdef BASE_MD5_X86

using V8 = uint32_t __attribute__((vector_size(32)));
using V16 = uint32_t __attribute__((vector_size(64)));

/// Word w of every lane's block, for words 0 to 15: each lane's block is loaded whole and transposed in registers.
[[gnu::always_inline, gnu::target("avx2")]] inline void Load8(V8* m, const unsigned char* const* data, size_t at) {
    // A block is two halves of 32 bytes. Each half is an 8 by 8 transpose, giving words 0 to 7 and
    // then 8 to 15.
    for (int half = 0; half < 2; ++half) {
        __m256i r[8], t[8];
        for (int i = 0; i < 8; ++i)
            r[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data[i] + at + 32 * half));
        // Interleaves neighbouring lanes. The low part of t[0] becomes word 0 of lanes 0 and 1,
        // then word 1 of both; t[1] has words 2 and 3.
        for (int k = 0; k < 4; ++k) {
            t[2 * k] = _mm256_unpacklo_epi32(r[2 * k], r[2 * k + 1]);
            t[2 * k + 1] = _mm256_unpackhi_epi32(r[2 * k], r[2 * k + 1]);
        }
        // Joins pairs of lanes into fours: r[0] now has word 0 of lanes 0 to 3 in its low part and
        // word 4 of them in its high part. r[4] has the same for lanes 4 to 7.
        for (int i = 0; i < 2; ++i) {
            r[4 * i] = _mm256_unpacklo_epi64(t[4 * i], t[4 * i + 2]);
            r[4 * i + 1] = _mm256_unpackhi_epi64(t[4 * i], t[4 * i + 2]);
            r[4 * i + 2] = _mm256_unpacklo_epi64(t[4 * i + 1], t[4 * i + 3]);
            r[4 * i + 3] = _mm256_unpackhi_epi64(t[4 * i + 1], t[4 * i + 3]);
        }
        // The unpacks never cross the 128-bit parts, so this step does: 0x20 joins the two low
        // parts into word j, 0x31 the two high parts into word 4 + j.
        for (int j = 0; j < 4; ++j) {
            m[8 * half + j] = reinterpret_cast<V8>(_mm256_permute2x128_si256(r[j], r[4 + j], 0x20));
            m[8 * half + 4 + j] = reinterpret_cast<V8>(_mm256_permute2x128_si256(r[j], r[4 + j], 0x31));
        }
    }
}

// The transpose of Load8 at twice the width. One register takes a whole block of 64 bytes, so no
// halves are needed.
[[gnu::always_inline, gnu::target("avx512f")]] inline void Load16(V16* m, const unsigned char* const* data, size_t at) {
    __m512i r[16], t[16];
    for (int i = 0; i < 16; ++i) r[i] = _mm512_loadu_si512(data[i] + at);
    for (int k = 0; k < 8; ++k) {
        t[2 * k] = _mm512_unpacklo_epi32(r[2 * k], r[2 * k + 1]);
        t[2 * k + 1] = _mm512_unpackhi_epi32(r[2 * k], r[2 * k + 1]);
    }
    // Afterwards r[4 * i + j] holds words j, 4 + j, 8 + j and 12 + j of lanes 4 * i to 4 * i + 3,
    // one word in each 128-bit part.
    for (int i = 0; i < 4; ++i) {
        r[4 * i] = _mm512_unpacklo_epi64(t[4 * i], t[4 * i + 2]);
        r[4 * i + 1] = _mm512_unpackhi_epi64(t[4 * i], t[4 * i + 2]);
        r[4 * i + 2] = _mm512_unpacklo_epi64(t[4 * i + 1], t[4 * i + 3]);
        r[4 * i + 3] = _mm512_unpackhi_epi64(t[4 * i + 1], t[4 * i + 3]);
    }
    // 0x44 takes the two low parts of both inputs and 0xEE the two high ones; 0x88 then takes
    // parts 0 and 2 of both, and 0xDD parts 1 and 3. For j = 0, x0 has words 0 and 4 of lanes 0 to
    // 3, then of lanes 4 to 7. With y0 for the other eight lanes, 0x88 leaves word 0 of all 16 and
    // 0xDD word 4.
    for (int j = 0; j < 4; ++j) {
        const __m512i x0 = _mm512_shuffle_i32x4(r[j], r[4 + j], 0x44);
        const __m512i x1 = _mm512_shuffle_i32x4(r[j], r[4 + j], 0xEE);
        const __m512i y0 = _mm512_shuffle_i32x4(r[8 + j], r[12 + j], 0x44);
        const __m512i y1 = _mm512_shuffle_i32x4(r[8 + j], r[12 + j], 0xEE);
        m[j] = reinterpret_cast<V16>(_mm512_shuffle_i32x4(x0, y0, 0x88));
        m[4 + j] = reinterpret_cast<V16>(_mm512_shuffle_i32x4(x0, y0, 0xDD));
        m[8 + j] = reinterpret_cast<V16>(_mm512_shuffle_i32x4(x1, y1, 0x88));
        m[12 + j] = reinterpret_cast<V16>(_mm512_shuffle_i32x4(x1, y1, 0xDD));
    }
}

// Every function from here to the pop is built for the instruction set; the rounds are included anew in each.
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
namespace avx2 {

[[gnu::always_inline]] inline void Settle(V8& value) { asm("" : "+x"(value)); }

#include "base/crypto/md5_rounds.inc"

void Advance8(Md5State* const* states, const unsigned char* const* data, size_t blocks) {
    AdvanceWide<V8, 8, Load8>(states, data, blocks);
}

}  // namespace avx2
#pragma clang attribute pop

#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512vl"))), apply_to = function)
namespace avx512 {

// Unlike "x", the constraint "v" also admits the additional vector registers of AVX-512.
[[gnu::always_inline]] inline void Settle(V8& value) { asm("" : "+v"(value)); }
[[gnu::always_inline]] inline void Settle(V16& value) { asm("" : "+v"(value)); }

#include "base/crypto/md5_rounds.inc"

void Advance8(Md5State* const* states, const unsigned char* const* data, size_t blocks) {
    AdvanceWide<V8, 8, Load8>(states, data, blocks);
}

void Advance16(Md5State* const* states, const unsigned char* const* data, size_t blocks) {
    AdvanceWide<V16, 16, Load16>(states, data, blocks);
}

}  // namespace avx512
#pragma clang attribute pop

#endif

using Wide = void (*)(Md5State* const*, const unsigned char* const*, size_t);

// Sizes the arrays of states and data pointers, so a wider kernel needs a larger value here.
constexpr size_t kMostLanes = 16;

// A null `eight` or `sixteen` is not available. `two` and `three` are always set, but may hold the
// same kernel as `eight`.
struct Kernels {
    Wide eight = nullptr;
    Wide sixteen = nullptr;
    /// For two and for three lanes: plain registers, or the vector where it proved faster.
    Wide two = AdvanceTwo;
    Wide three = AdvanceThree;
};

#ifdef BASE_MD5_X86
/// The nanoseconds of the fastest of a few runs of `kernel`, its lanes over the same few blocks.
int64_t FastestRun(Wide kernel) {
    constexpr size_t kBlocks = 32;
    constexpr int kRuns = 7;
    static const std::vector<unsigned char> bytes(kBlocks * kMd5BlockSize, 0x5a);
    // There is room for the widest kernel; a narrower one uses only the first entries.
    Md5State states[kMostLanes];
    Md5State* lanes[kMostLanes];
    const unsigned char* data[kMostLanes];
    for (size_t i = 0; i < kMostLanes; ++i) {
        lanes[i] = &states[i];
        data[i] = bytes.data();
    }
    int64_t fastest = INT64_MAX;
    // The first run only warms the caches.
    for (int run = 0; run <= kRuns; ++run) {
        const auto began = std::chrono::steady_clock::now();
        kernel(lanes, data, kBlocks);
        const auto took =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began);
        // Interruptions can only lengthen a run, so the shortest tells the most.
        if (run > 0) fastest = std::min<int64_t>(fastest, took.count());
    }
    return fastest;
}

/// A step waits on the one before it, so a few lanes in plain registers, whose steps interleave, may beat a vector
/// whose operations take longer than a word's, or may not: which wins depends on the processor, so the two are timed
/// once, in turns.
Wide FasterOf(Wide plain, Wide vector) {
    int64_t plainTime = INT64_MAX;
    int64_t vectorTime = INT64_MAX;
    // Taking turns keeps a change of clock speed from favouring one side. Whole calls are
    // compared, not the time per lane, because the vector's other lanes would be spare work here.
    for (int turn = 0; turn < 2; ++turn) {
        plainTime = std::min(plainTime, FastestRun(plain));
        vectorTime = std::min(vectorTime, FastestRun(vector));
    }
    return plainTime <= vectorTime ? plain : vector;
}
#endif

Kernels Detect([[maybe_unused]] Md5Kernels wanted) {
    Kernels kernels;
#ifdef BASE_MD5_X86
    if (wanted == Md5Kernels::Plain) return kernels;
    __builtin_cpu_init();
    // Both features are required, as the avx512 functions are built for both. With Avx2 wanted
    // this stays false, so even a processor with AVX-512 gets the avx2 kernel.
    const bool avx512 =
        wanted == Md5Kernels::Best && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    if (__builtin_cpu_supports("avx2")) kernels.eight = avx512 ? avx512::Advance8 : avx2::Advance8;
    if (avx512) kernels.sixteen = avx512::Advance16;
    if (kernels.eight) {
        kernels.two = FasterOf(AdvanceTwo, kernels.eight);
        kernels.three = FasterOf(AdvanceThree, kernels.eight);
    }
#endif
    return kernels;
}

/// Each detected when first wanted, since detecting times kernels.
const Kernels& TheKernels(Md5Kernels wanted) {
    if (wanted == Md5Kernels::Best) {
        // A local static is initialized once even when several threads arrive together; the others
        // wait until the timing is over.
        static const Kernels best = Detect(Md5Kernels::Best);
        return best;
    }
    if (wanted == Md5Kernels::Avx2) {
        static const Kernels avx2 = Detect(Md5Kernels::Avx2);
        return avx2;
    }
    static const Kernels plain = Detect(Md5Kernels::Plain);
    return plain;
}

}  // namespace

void AdvanceMd5OneByOne(std::span<const Md5Lane> lanes) {
    for (const Md5Lane& lane : lanes) AdvanceOne(*lane.state, lane.data, lane.blocks);
}

// Only the states change: the lanes are copied, so the caller's pointers and counts stay as they
// were. Each lane needs a state of its own, since lanes in one pass would overwrite a shared one.
void AdvanceMd5(std::span<const Md5Lane> lanes, Md5Kernels wanted) {
    const Kernels& kernels = TheKernels(wanted);
    std::vector<Md5Lane> active;
    active.reserve(lanes.size());
    for (const Md5Lane& lane : lanes) {
        // A lane without blocks would cut its pass to zero blocks for the whole group.
        if (lane.blocks > 0) active.push_back(lane);
    }
    // Lanes run in step, so a pass goes as far as its shortest lane; the rest go on in the next, and lanes that are not
    // needed hash a copy of the first one's bytes into a state that is thrown away.
    while (!active.empty()) {
        const size_t count = active.size();
        // Up to three lanes may go in plain registers; a fourth would not fit there.
        const Wide kernel = count > 8 && kernels.sixteen ? kernels.sixteen
                            : count > 3 && kernels.eight ? kernels.eight
                            : count > 2                  ? kernels.three
                            : count > 1                  ? kernels.two
                                                         : nullptr;
        // Only a single remaining lane gets here. Without `eight`, four or more lanes go three at
        // a time.
        if (!kernel) return AdvanceMd5OneByOne(active);
        // The width follows from the kernel and not from the count, since `two` or `three` may be
        // the vector kernel: three lanes on it give a width of 8, of which 3 are used and 5 are
        // spare.
        const size_t width = kernel == kernels.sixteen ? 16
                             : kernel == kernels.eight ? 8
                             : kernel == AdvanceThree  ? 3
                                                       : 2;
        const size_t used = std::min(width, count);
        // Lanes of 5, 3 and 9 blocks run 3 together, which leaves 2 and 6; those run 2 as a pair,
        // and the last 4 blocks go alone.
        size_t blocks = active[0].blocks;
        for (size_t i = 1; i < used; ++i) blocks = std::min(blocks, active[i].blocks);
        Md5State spare[kMostLanes];
        Md5State* states[kMostLanes];
        const unsigned char* data[kMostLanes];
        for (size_t i = 0; i < width; ++i) {
            states[i] = i < used ? active[i].state : &spare[i];
            data[i] = i < used ? active[i].data : active[0].data;
        }
        kernel(states, data, blocks);
        for (size_t i = 0; i < used; ++i) {
            active[i].data += blocks * kMd5BlockSize;
            active[i].blocks -= blocks;
        }
        // At least the shortest lane of the pass is finished and leaves, so the loop ends.
        std::erase_if(active, [](const Md5Lane& lane) { return lane.blocks == 0; });
    }
}

// The number of lanes worth collecting for one call. The first use may take longer, because it can
// set off the timing of kernels.
size_t Md5LaneWidth() {
    const Kernels& kernels = TheKernels(Md5Kernels::Best);
    return kernels.sixteen ? 16 : kernels.eight ? 8 : 2;
}

// The state is a copy, so the caller may go on with its own. `length` counts the bytes of the
// whole message, tail included. The tail can have at most 119 bytes, or the padding would not fit
// into two blocks.
std::string FinishMd5(Md5State state, std::string_view tail, uint64_t length) {
    unsigned char last[2 * kMd5BlockSize] = {};
    std::memcpy(last, tail.data(), tail.size());
    last[tail.size()] = 0x80;
    // Nine bytes must follow the tail: the 0x80 mark and 8 bytes of length. A tail of 55 bytes
    // still fits one block, while 56 take two.
    const size_t size = tail.size() + 9 <= kMd5BlockSize ? kMd5BlockSize : 2 * kMd5BlockSize;
    const uint64_t bits = length * 8;
    // The length in bits fills the last 8 bytes, lowest byte first: a message of 3 bytes has 24
    // bits and stores 0x18, then zeros.
    for (int i = 0; i < 8; ++i) last[size - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
    AdvanceOne(state, last, size / kMd5BlockSize);
    std::string digest(16, '\0');
    for (int w = 0; w < 4; ++w) {
        // Words leave lowest byte first, in the order LoadLittle reads them: 0x67452301 would
        // begin with 01.
        for (int i = 0; i < 4; ++i) digest[4 * w + i] = static_cast<char>(state.words[w] >> (8 * i));
    }
    return digest;
}

}  // namespace base
