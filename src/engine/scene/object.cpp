#include "engine/scene/object.h"

#include <map>
#include <mutex>

#include "base/reflection/type_info.h"
#include "base/text/format.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

/// Locked, because the last handle to an asset may be dropped on any thread.
struct Census {
    std::mutex mutex;
    std::map<int, Object*> objects;
    int lastNumber = 0;
};

Census& TheCensus() {
    // Never destroyed: objects held by static fields leave it as the program ends.
    static auto* census = new Census;
    return *census;
}

}  // namespace

Object::Object(std::string name) : _name(std::move(name)) {
    Census& census = TheCensus();
    const std::lock_guard lock(census.mutex);
    _instanceNumber = ++census.lastNumber;
    census.objects.emplace_hint(census.objects.end(), _instanceNumber, this);
}

Object::~Object() {
    Census& census = TheCensus();
    const std::lock_guard lock(census.mutex);
    census.objects.erase(_instanceNumber);
}

std::string Object::ToString() const { return base::Format("{0} ({1})", Name(), base::TypeOfObject(*this).FullName()); }

void Destroy(const Handle<Object>& object, float delay) {
    if (object) World::Get().DestroyLater(object, delay);
}

void DestroyImmediate(const Handle<Object>& object) {
    if (object) object->TearDown();
}

std::vector<Handle<Object>> detail::LoadedObjects(bool (*matches)(const Object&)) {
    std::vector<Handle<Object>> found;
    Census& census = TheCensus();
    const std::lock_guard lock(census.mutex);
    for (const auto& [number, object] : census.objects) {
        if (!object->IsDestroyed() && matches(*object)) found.emplace_back(object);
    }
    return found;
}

}  // namespace engine
