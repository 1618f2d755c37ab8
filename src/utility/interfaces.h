#pragma once

#include <string>

/// Small roles that the game's own types take on.
namespace lumbra::UtilityLibs::GeneralTools {

class IIdentifiable {
public:
    virtual ~IIdentifiable() = default;
    [[nodiscard]] virtual int Id() const = 0;
    virtual void SetId(int id) = 0;
};

class INamable {
public:
    virtual ~INamable() = default;
    [[nodiscard]] virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;
};

class IShowable {
public:
    virtual ~IShowable() = default;
    [[nodiscard]] virtual bool Showing() const = 0;
    virtual void SetShowing(bool showing) = 0;
};

/// Something that keeps time with music.
class ISyncable {
public:
    virtual ~ISyncable() = default;
    virtual void TickEvent() = 0;
    virtual void BeatEvent(int currentBeat) = 0;
    virtual void MeasureEvent(int currentMeasure) = 0;
};

}  // namespace lumbra::UtilityLibs::GeneralTools
