// Scene files: the Animation element and its timelines, keyframes and named frames, the SoundXAudio
// element and the graphs of named points.
#include "scene/Scene.h"

#include "base/TextUtils.h"
#include "resources/XMLParser.h"
#include "scene/Clip.h"
#include "scene/SceneAttributes.h"
#include "scene/TSoundXAudio.h"
#include "scene/TimeAnimation.h"
#include "scene/Timeline.h"

#include <cstring>

namespace Mivo {

namespace {

// Reads animations, sounds and graphs by pulling items from the scene's mReader; each loader
// consumes its element through the end tag, so its caller goes on with the next sibling.
// LoadAnimation puts a TTimeAnimation on a new clip and lets LoadClipChildren read the body. A
// Timelines element in there reaches LoadTimelines with that clip as parent, and the animation is
// found again through the clip's content. Timelines, keyframes and named frames are filled as
// local records and handed over when complete.
bool IsEndOf(const XMLElement& item, const char* name)
{
    return item.mKind == XMLElement::kEnd && CStringCompare(item, name);
}

bool IsStartOf(const XMLElement& item, const char* name)
{
    return item.mKind == XMLElement::kStart && CStringCompare(item, name);
}

// Null for a null clip, a clip without content and content of another type alike, so callers need
// just one test.
std::shared_ptr<TTimeAnimation> AnimationOf(const std::shared_ptr<ClipBase>& clip)
{
    return clip ? std::dynamic_pointer_cast<TTimeAnimation>(clip->GetContent()) : nullptr;
}

// An axis left out reads as 0 for each vector track, Scale included: x="2" alone gives (2, 0).
MivoVector2 ReadVector(const XMLElement& item)
{
    MivoVector2 v(0.0f, 0.0f);
    Scene::ReadFloatAttribute(item, "x", v.x, 0.0f);
    Scene::ReadFloatAttribute(item, "y", v.y, 0.0f);
    return v;
}

float ReadFloat(const XMLElement& item, float defaultValue)
{
    float value = defaultValue;
    Scene::ReadFloatAttribute(item, "value", value, defaultValue);
    return value;
}

std::string ReadString(const XMLElement& item)
{
    std::string value;
    Scene::ReadStringAttribute(item, "value", value);
    return value;
}

// One track element of a keyframe; other names are not tracks.
void ReadTrack(const XMLElement& item, TKeyframeAttributes& k)
{
    // LoadKeyFrames passes text items too, and those have no name; the empty string matches no
    // track and keeps strcmp off a null pointer.
    const char* name = item.mName != nullptr ? item.mName : "";
    if (std::strcmp(name, "Time") == 0) {
        Scene::ReadIntAttribute(item, "value", k.mTime, -1);
    } else if (std::strcmp(name, "Interpolation") == 0) {
        Scene::ReadIntAttribute(item, "value", k.mInterpolation, 0);
    } else if (std::strcmp(name, "Show") == 0) {
        bool show = true;
        Scene::ReadBoolAttribute(item, "value", show, true);
        k.mShow = show;
    } else if (std::strcmp(name, "Scale") == 0) {
        k.mScale = ReadVector(item);
    } else if (std::strcmp(name, "Position") == 0) {
        k.mPosition = ReadVector(item);
    } else if (std::strcmp(name, "Pivot") == 0) {
        k.mPivot = ReadVector(item);
    } else if (std::strcmp(name, "Rotation") == 0) {
        k.mRotation = ReadFloat(item, 0.0f);
    } else if (std::strcmp(name, "Opacity") == 0) {
        k.mOpacity = ReadFloat(item, 1.0f);
    } else if (std::strcmp(name, "ImagePath") == 0) {
        k.mImagePath = ReadString(item);
    } else if (std::strcmp(name, "State") == 0) {
        // 2 plays, 4 stops; other codes set nothing.
        int state = 2;
        // A State element without a value counts as 2 and so plays.
        Scene::ReadIntAttribute(item, "value", state, 2);
        if (state == 2)
            k.mState = true;
        else if (state == 4)
            k.mState = false;
    } else if (std::strcmp(name, "File") == 0) {
        k.mFile = ReadString(item);
    } else if (std::strcmp(name, "Volume") == 0) {
        k.mVolume = ReadFloat(item, 0.0f);
    } else if (std::strcmp(name, "Text") == 0) {
        k.mText = ReadString(item);
    } else if (std::strcmp(name, "TextColor") == 0) {
        int color = 0;
        Scene::ReadIntAttribute(item, "value", color, static_cast<int>(0xFFFFFFFFu));
        k.mTextColor = Color(color);
    }
}

} // namespace

// Returns only with an item in hand: at the end of the data, or after a syntax error,
// EndOfFileInside throws. The loops below rely on this, as they stop at nothing but their own end
// tag and would otherwise spin forever on a file cut short.
void Scene::NextItemOf(XMLElement& item, const char* element)
{
    if (!mReader->NextElement(&item))
        EndOfFileInside(element);
}

void Scene::LoadAnimation(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sClipAttributes a;
    ReadCommonAttributes(element, a);
    std::string jumpTo;
    ReadStringAttribute(element, "jumpto", jumpTo);
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    ApplyTransformAttributes(clip, a);
    clip->SetDrawCenter(a.mDrawCenter, a.mCenterColor);
    clip->SetVisible(a.mVisible);
    clip->SetDrawAbsolute(a.mDrawAbsolute);
    clip->SetColorARGB(a.mColor);
    clip->SetGroup(a.mGroup);
    // Attached before its body is read, whereas LoadClip attaches last. If an error is thrown
    // further down while an included library is loading, this clip stays in the tree with what it
    // had so far.
    if (parent)
        parent->AddChild(clip);
    const auto animation = std::make_shared<TTimeAnimation>();
    animation->SetClip(clip);
    if (!jumpTo.empty())
        animation->SetJumpTo(jumpTo);
    // Must come before LoadClipChildren: LoadTimelines looks for the animation in the clip's
    // content and would read the timelines only to drop them.
    clip->SetContentPtr(animation);
    // Ordinary clip elements, and the Timelines of this animation.
    LoadClipChildren(clip, element.mName);
}

void Scene::LoadTimelines(XMLElement& /*element*/, const std::shared_ptr<ClipBase>& parent)
{
    XMLElement item(false);
    // The loop ends at the end tag of this name, not at the first end tag as LoadClipChildren
    // does. The end tags of unknown elements are therefore passed over, and their contents run
    // through the same two tests.
    for (NextItemOf(item, "Timelines"); !IsEndOf(item, "Timelines"); NextItemOf(item, "Timelines")) {
        if (IsStartOf(item, "Timeline")) {
            TTimeline timeline;
            LoadTimeline(item, timeline);
            // Read in any case; kept only by an animation.
            if (const std::shared_ptr<TTimeAnimation> animation = AnimationOf(parent))
                animation->AddTimeline(timeline);
        } else if (IsStartOf(item, "NamedFrames")) {
            LoadNamedFrames(item, parent);
        }
    }
}

// A missing Id throws and so abandons the file being read. The output is written only at the end,
// after the closing tag has been reached.
void Scene::LoadTimeline(XMLElement& element, TTimeline& out)
{
    std::string id;
    if (!ReadStringAttribute(element, "Id", id))
        Error("Brak atrybutu 'Id' w sekcji 'Timeline'");
    std::vector<TKeyframeAttributes> keyframes;
    XMLElement item(false);
    for (NextItemOf(item, "Timeline"); !IsEndOf(item, "Timeline"); NextItemOf(item, "Timeline")) {
        if (IsStartOf(item, "KeyFrame")) {
            // A new record for each KeyFrame, so that a track one keyframe leaves out is not
            // carried over from the keyframe before.
            TKeyframeAttributes keyframe;
            LoadKeyFrames(item, keyframe);
            keyframes.push_back(std::move(keyframe));
        }
    }
    out.mId = id;
    out.mKeyframes = std::move(keyframes);
}

// Tracks are read flat: start and text items go to ReadTrack, and the end tags of the tracks are
// passed over until the one of KeyFrame.
void Scene::LoadKeyFrames(XMLElement& /*element*/, TKeyframeAttributes& out)
{
    XMLElement item(false);
    for (NextItemOf(item, "KeyFrame"); !IsEndOf(item, "KeyFrame"); NextItemOf(item, "KeyFrame")) {
        // A track given twice keeps the later value.
        if (item.mKind != XMLElement::kEnd)
            ReadTrack(item, out);
    }
}

void Scene::LoadNamedFrames(XMLElement& /*element*/, const std::shared_ptr<ClipBase>& parent)
{
    // May be null when the parent is no animation; the frames are still read to their end tag,
    // which keeps the reader in step, and then dropped.
    const std::shared_ptr<TTimeAnimation> animation = AnimationOf(parent);
    XMLElement item(false);
    for (NextItemOf(item, "NamedFrames"); !IsEndOf(item, "NamedFrames"); NextItemOf(item, "NamedFrames")) {
        if (!IsStartOf(item, "NamedFrame"))
            continue;
        // A fresh record each time: a frame without a known command does nothing.
        NamedFrame frame;
        ReadStringAttribute(item, "Name", frame.mName);
        ReadStringAttribute(item, "CommandParams", frame.mCommandParams);
        ReadIntAttribute(item, "delay", frame.mDelay, 0);
        // A delay that is missing, 0 or negative counts as none: 5 sets the flag, 0 and -5 do not.
        frame.mHasDelay = frame.mDelay > 0;
        ReadBoolAttribute(item, "random_delay", frame.mRandomDelay, false);
        ReadIntAttribute(item, "Time", frame.mTime, -1);
        std::string command;
        if (ReadStringAttribute(item, "Command", command))
            frame.SetCommand(command);
        if (animation)
            animation->AddNamedFrame(frame);
    }
}

void Scene::LoadSounds(XMLElement& element, const std::shared_ptr<ClipBase>& parent)
{
    sClipAttributes a;
    ReadCommonAttributes(element, a);
    const std::shared_ptr<Clip> clip = Clip::Create(a.mName, GetShared());
    ApplyTransformAttributes(clip, a);
    clip->SetDrawCenter(a.mDrawCenter, a.mCenterColor);
    // A sound's clip is hidden whatever its visible attribute says.
    clip->SetVisible(false);
    clip->SetDrawAbsolute(a.mDrawAbsolute);
    clip->SetColorARGB(a.mColor);
    clip->SetGroup(a.mGroup);
    std::string path;
    if (!ReadStringAttribute(element, "path", path))
        path = "null";
    // Without a path, or with the literal path "null", the clip gets no content and no parent, and
    // is let go when this method returns.
    if (path != "null") {
        float volume = 1.0f;
        ReadFloatAttribute(element, "volume", volume, 1.0f);
        const auto sound = std::make_shared<TSoundXAudio>(path);
        sound->SetVolume(volume);
        clip->SetContentPtr(sound);
        if (parent)
            parent->AddChild(clip);
    }
    // Needed on both paths: an end tag left unread would be taken by the parent's LoadClipChildren
    // as its own and cut the parent's list short. Anything but the end tag here, such as a child
    // element, throws.
    SkipElement();
}

void Scene::LoadGraph(XMLElement& element, const std::shared_ptr<ClipBase>& /*parent*/)
{
    TGraph graph;
    std::string name;
    ReadStringAttribute(element, "name", name);
    graph.SetName(name);
    XMLElement item(false);
    for (NextItemOf(item, "graph"); !IsEndOf(item, "graph"); NextItemOf(item, "graph")) {
        // Every element inside a graph is a node; one without a name or with a used name is dropped.
        if (item.mKind != XMLElement::kStart)
            continue;
        const auto node = std::make_shared<TGraphNode>();
        // Filled before AddNode, which needs the name to decide whether the node is kept.
        LoadGraphNode(node, item);
        graph.AddNode(node);
    }
    // Runs once the nodes are in and before the push, because mGraphs receives a copy and later
    // changes to this local would not reach it.
    graph.ScaleWeights();
    mGraphs.push_back(graph);
}

void Scene::LoadGraphNode(const std::shared_ptr<TGraphNode>& node, XMLElement& element)
{
    ReadStringAttribute(element, "name", node->mName);
    ReadStringAttribute(element, "id", node->mId);
    ReadFloatAttribute(element, "transx", node->mX, 0.0f);
    ReadFloatAttribute(element, "transy", node->mY, 0.0f);
    ReadGroupAttribute(element, "group", node->mGroup, -1);
    XMLElement item(false);
    for (NextItemOf(item, "node"); !IsEndOf(item, "node"); NextItemOf(item, "node")) {
        if (!IsStartOf(item, "neighbour"))
            continue;
        const auto neighbour = std::make_shared<TGraphNeighbour>();
        // A neighbour without a name is skipped. The name is stored as text and not looked up
        // here, so it may refer to a node further down the file.
        if (!ReadStringAttribute(item, "name", neighbour->mName))
            continue;
        ReadFloatAttribute(item, "weight", neighbour->mWeight, 0.0f);
        ReadGroupAttribute(item, "group", neighbour->mGroup, -1);
        node->mNeighbours.push_back(neighbour);
    }
}

} // namespace Mivo
