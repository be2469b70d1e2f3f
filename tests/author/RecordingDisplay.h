// The view as the board sees it, for headless tests of the Author's core: what it shows on each
// marker, with the answers to the board's questions set by the test.
#pragma once

#include "MarkerDisplay.h"
#include "Scene.h"

#include <QList>
#include <QString>

#include <array>
#include <map>

namespace quorvane {

// The view as the board sees it: it records what it was asked and answers as the test sets it up.
class RecordingDisplay : public MarkerDisplay
{
public:
    bool acceptContent = true;
    float fitScale = 0.0f;                // fittingScale's answer (0: no size)
    bool hasStandingOffset = false;       // standingOffset's answer
    std::array<float, 3> offset{0, 0, 0}; // the offset it gives then
    bool forgetOnClear = false;           // a cleared marker loses its shown transform and labels too

    std::map<int, QString> shown; // marker -> content on it
    std::map<int, MarkerRecord> transforms;
    std::map<int, QList<Label>> labels;
    int labelCalls = 0;
    int selection = -2;

    bool showContent(int n, const QString& contentFile) override
    {
        if (!acceptContent)
            return false;
        shown[n] = contentFile;
        return true;
    }
    void clearMarker(int n) override
    {
        shown.erase(n);
        if (forgetOnClear) {
            transforms.erase(n);
            labels.erase(n);
        }
    }
    void clearAll() override
    {
        shown.clear();
        if (forgetOnClear) {
            transforms.clear();
            labels.clear();
        }
    }
    void showTransform(int n, const MarkerRecord& record) override { transforms[n] = record; }
    void showLabels(int n, const QList<Label>& l) override
    {
        labels[n] = l;
        ++labelCalls;
    }
    void showSelection(int n) override { selection = n; }
    float fittingScale(int, float side) const override
    {
        Q_ASSERT(side > 0.0f);
        return fitScale;
    }
    bool standingOffset(int, std::array<float, 3>* o) const override
    {
        if (hasStandingOffset)
            *o = offset;
        return hasStandingOffset;
    }
    void applyMarker(int n, const QString& contentFile, const MarkerRecord& record) override
    {
        if (!contentFile.isEmpty())
            showContent(n, contentFile);
        labels[n] = record.labels;
        transforms[n] = record;
    }
    bool showsContent(int n) const override { return shown.count(n) > 0; }
};

} // namespace quorvane
