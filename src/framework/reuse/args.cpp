/*
 * Empties argument bags and keeps the idle ones in a stack.
 */
#include "framework/reuse/args.h"

#include <algorithm>
#include <vector>

#include "base/exception.h"

namespace lumbra {
namespace {

std::vector<std::shared_ptr<Args>> argsPool;

}  // namespace

void Args::Reset() {
    _bools.clear();
    _ints.clear();
    _uints.clear();
    _floats.clear();
    _strings.clear();
    _objs.clear();
}

std::shared_ptr<Args> ArgsPool::Get() {
    if (argsPool.empty()) return std::make_shared<Args>();
    // Moved out, so the pool keeps no share in a bag that is in use.
    auto args = std::move(argsPool.back());
    argsPool.pop_back();
    return args;
}

void ArgsPool::Release(const std::shared_ptr<Args>& args) {
    if (!args) throw base::ArgumentNullError("There is no bag to release.");
    if (std::find(argsPool.begin(), argsPool.end(), args) != argsPool.end()) return;
    // Emptied in place: whoever still holds this bag sees its values vanish.
    args->Reset();
    argsPool.push_back(args);
}

}  // namespace lumbra
