// TClipVar: a clip content that carries one typed value of a scene file as text, integer and float.
#pragma once

#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"

#include <string>

namespace Mivo {

class TClipVar : public TClipContent {
public:
    TClipVar() : mInt(0), mFloat(0.0f) {}
    // Text "%d".
    explicit TClipVar(int value);
    // Text "%f"; the integer is truncated toward zero.
    explicit TClipVar(float value);
    // "true" or "false", 1 or 0.
    explicit TClipVar(bool value);
    // Integer and float 0.
    explicit TClipVar(const std::string& text) : mText(text), mInt(0), mFloat(0.0f) {}
    // Without this a string literal would pick the bool form.
    explicit TClipVar(const char* text) : TClipVar(std::string(text ? text : "")) {}

    TClipVar* Clone() const override { return new TClipVar(*this); }

    const std::string& GetText() const { return mText; }
    int GetInt() const { return mInt; }
    float GetFloat() const { return mFloat; }

private:
    std::string mText;
    int mInt;
    float mFloat;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

// The key is declared wherever the class is serialized, not only where it is registered.
MIVO_EXPORT_KEY(Mivo::TClipVar, "TClipVar")
