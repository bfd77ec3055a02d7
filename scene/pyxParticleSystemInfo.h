// TPyxParticleSystemInfo: the settings record of a particle system as its description files hold it,
// with pyxColor; and the reading and writing of description files (XML or binary archives).
#pragma once

#include "base/TRect.h"
#include "scene/pyxVector.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/version.hpp>

#include <iosfwd>
#include <string>
#include <vector>

namespace PYX {

// Channels from 0 to 1.
struct pyxColor {
    pyxColor() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    pyxColor(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}

    float r;
    float g;
    float b;
    float a;
};

class TPyxParticleSystemInfo {
public:
    static constexpr int kMaxColors = 4;

    // Empty strings and lists, all numbers 0, all flags false.
    TPyxParticleSystemInfo();

    // Relative to the description file's folder.
    std::string mTextureName;
    float nEmission;
    // Seconds of emission after a fire; -1 for endless.
    float fLifetime;
    float fParticleLifeMin;
    float fParticleLifeMax;
    // Radians; 0 points up the screen, pi/2 to the right.
    float fDirection;
    float fSpread;
    bool bRelative;
    // Pixels per simulation step.
    float fSpeedMin;
    float fSpeedMax;
    // Pixels per step per second.
    float fGravityMin;
    float fGravityMax;
    float fRadialAccelMin;
    float fRadialAccelMax;
    float fTangentialAccelMin;
    float fTangentialAccelMax;
    float fSizeStart;
    float fSizeEnd;
    float fSizeVar;
    float fSpinStart;
    float fSpinEnd;
    float fSpinVar;
    pyxColor m_colors[kMaxColors];
    // Each the share of the remaining life that the next colour segment takes.
    float m_colTimePeriods[kMaxColors - 2];
    // 2 to 4 keys in use.
    int m_colorsActive;
    float fColorVar;
    float fAlphaVar;
    bool mbAdditiveBlend;
    // The emitter in the system's own frame.
    pyxVector vecLocation;
    // Carried through the files; nothing at run time reads them.
    std::vector<Mivo::TPoint<int>> mPolygonClipPoints;
    std::vector<Mivo::TPoint<int>> mWayPoints;
    int mPlayMode;
    float mPlayTime;
    // 0 point, 1 ellipse, 2 rectangle; the sizes are half sizes in x and y.
    // "emiter": the particle description files name the field so.
    int m_emiterShape;
    float m_shapeSizeA;
    float m_shapeSizeB;
    std::string m_soundStartPath;
    std::string m_soundEndPath;
    bool m_loopedSound;
    float m_delaySoundStart;

private:
    friend class boost::serialization::access;
    // Reads every class version from 0, each with its own item names; writes the current one.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Description files hold one record: an XML archive with the object element "thePSinfo", or a binary
// archive. The readers throw what the serialization library throws.
void SaveInfoXml(std::ostream& out, const TPyxParticleSystemInfo& info);
void SaveInfoBinary(std::ostream& out, const TPyxParticleSystemInfo& info);
void LoadInfoXml(std::istream& in, TPyxParticleSystemInfo& info);
void LoadInfoBinary(std::istream& in, TPyxParticleSystemInfo& info);

} // namespace PYX

BOOST_CLASS_VERSION(PYX::TPyxParticleSystemInfo, 5)
