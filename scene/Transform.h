// TTransform: the 2D transform node that every clip is. Local = rotation x scale x translation (row
// vectors: the rotation acts first); world = local x parent, always computed.
#pragma once

#include "base/MivoTransform2D.h"
#include "base/MivoVector.h"
#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"

namespace Mivo {

class TTransform : public TRenderable {
private:
    // First, beside the object's header: drawing reads it for every clip of every frame.
    mutable MivoTransform2D mWorld;
    mutable bool mWorldCurrent = false;

public:
    TTransform();

    // A transform is not a content that clips copy; clips make their own deep copies.
    TClipContent* Clone() const override { return nullptr; }

    // Runs after every change of the local or parent transform.
    virtual void TransformChanged() {}

    void SetTranslation(float x, float y);
    void SetTranslation(const MivoVector2& t) { SetTranslation(t.x, t.y); }
    void Translate(float dx, float dy);
    void Translate(const MivoVector2& d) { Translate(d.x, d.y); }
    // Takes out only the parent's translation, not its rotation or scale. Scripts bind it by name.
    void mTTransformSetTranslationAbsolute(float x, float y);

    // The two setters store the angle unwrapped; the two relative forms wrap into [0, 2*pi).
    void SetRotationRad(float radians);
    void SetRotation(float degrees);
    void RotateRad(float radians);
    void Rotate(float degrees);

    void SetScale(float sx, float sy);
    void SetScale(const MivoVector2& s) { SetScale(s.x, s.y); }
    void SetScale(float s) { SetScale(s, s); }
    void MultiplyScale(const MivoVector2& s);
    void MultiplyScale(float factor) { MultiplyScale(MivoVector2(factor, factor)); }
    void AddScale(const MivoVector2& s);

    void SetParentTransform(const MivoTransform2D& parent);
    // Replaces the local matrix until the next setter rebuilds it from the fields.
    void SetLocalTransform(const MivoTransform2D& local);
    void ResetLocalTransform()
    {
        mLocalTransform.SetIdentity();
        mLocalFromFields = false;
        WorldChanged();
    }
    void RebuildLocalTransform();
    // The five transform fields of another node, without notification.
    void AssignTransform(const TTransform& other);

    MivoVector2 GetTranslation() const { return mTranslation; }
    MivoVector2 GetScale() const { return mScale; }
    float GetRotationRad() const { return mRotation; }
    float GetRotation() const;
    MivoTransform2D GetLocalTransform() const { return mLocalTransform; }
    MivoTransform2D GetParentTransform() const { return mParentTransform; }
    MivoTransform2D GetWorldTransform() const { return WorldTransform(); }
    // Local x parent, kept until either changes: drawing reads it every frame.
    const MivoTransform2D& WorldTransform() const
    {
        if (!mWorldCurrent) {
            mWorld = mLocalTransform * mParentTransform;
            mWorldCurrent = true;
        }
        return mWorld;
    }
    MivoVector2 GetTranslationAbsolute() const { return WorldTransform().GetTranslation(); }

protected:
    // Rebuilds the local matrix and reports the change.
    void Changed();
    // Every write of the local or parent matrix outside the setters says so.
    void WorldChanged() { mWorldCurrent = false; }
    // Whether the local matrix is the one the five fields build (no matrix replaced it since).
    bool IsLocalFromFields() const { return mLocalFromFields; }
    // Puts a saved local matrix back without a push.
    void RestoreLocalTransform(const MivoTransform2D& local, bool fromFields)
    {
        mLocalTransform = local;
        mLocalFromFields = fromFields;
        WorldChanged();
    }

    MivoTransform2D mParentTransform;
    MivoTransform2D mLocalTransform;
    MivoVector2 mScale;
    float mRotation;
    MivoVector2 mTranslation;

private:
    bool mLocalFromFields = true;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

// The key is declared wherever the class is serialized, not only where it is registered.
MIVO_EXPORT_KEY(Mivo::TTransform, "Mivo::TTransform")
