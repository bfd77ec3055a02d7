// HiddenObjectsList: its clock and misclick count.
#include "game/core/HiddenObjectsList.h"

namespace Mivo {

HiddenObjectsList::HiddenObjectsList(const std::string& name) : mName(name), mTime(0.0f), mMisclicks(0) {}

HiddenObjectsList::~HiddenObjectsList() = default;

void HiddenObjectsList::Update(float dt)
{
    mTime += dt;
}

void HiddenObjectsList::OnMisclick()
{
    ++mMisclicks;
}

void HiddenObjectsList::Clear()
{
    mTime = 0.0f;
    mMisclicks = 0;
}

} // namespace Mivo
