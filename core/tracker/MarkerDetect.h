// The square-marker tracker: finds the printed markers in a frame, reads their codes and
// estimates their poses.
#pragma once

#include "CellPatch.h"
#include "DetectorParams.h"
#include "MarkerMatrix.h"

#include <opencv2/core.hpp>

#include <vector>

namespace trk {

enum eMarkType { MarkMatrix = 0, MarkImage = 1 };

// Where the last frame's time went, in milliseconds, stage by stage in the order they run. A stage
// that did not run (its option off, the fallback off, nothing to track) is 0. Measured with the
// steady clock around each stage; the cost of measuring is a few clock reads per frame and two
// per candidate read, and it changes no result.
struct StageTimes
{
    double binarise = 0.0;   // grey conversion and binarisation of the whole frame
    double contours = 0.0;   // contour search over the binary frame
    double candidates = 0.0; // the cheap checks of every contour (polygon, area, convexity)
    double reading = 0.0;    // warping, binarising and reading the candidates' codes, lookup, orientation
    double fallback = 0.0;   // the fallback's second look: its schedule and all its passes
    double refinement = 0.0; // sub-pixel corners, of the first pass's and the fallback's markers
    double threshold = 0.0;  // the automatic threshold update
    double pose = 0.0;       // corner centring and pose estimation
    double total = 0.0;      // the whole of ProcessFrame; at least the sum of the stages
};

class CMarkerDetector
{
public:
    // The switches of EnableOption and DisableOption.
    enum Option {
        OptSubPixel = 0,      // refine the corners to sub-pixel accuracy (default on)
        OptAutoThreshold = 1, // follow the markers' brightness with the threshold (default off)
        OptPose = 2,          // estimate each marker's pose (default on)
        OptAdaptive = 3,      // local frame threshold and Otsu on the patch instead of the fixed ones (default off)
    };
    // What SetImageFormat made of the frame format.
    enum eFormatMode {
        FormatNone = 0,   // unusable: nothing is detected (the default)
        FormatColour = 1, // 3 channels, blue-green-red
        FormatGrey = 2,   // 1 channel, grey
        FormatBinary = 3, // 1 channel, already binarised
    };

    CMarkerDetector();
    ~CMarkerDetector() = default;
    CMarkerDetector(const CMarkerDetector&) = delete;
    CMarkerDetector& operator=(const CMarkerDetector&) = delete;

    // Format of the frames to come (default FormatNone: nothing is tracked). nChannels 3 gives
    // FormatColour; 1 gives FormatGrey, or FormatBinary when bBinary. Any other channel count, or a
    // width or height below 1, gives FormatNone and stores nothing else. Working images are made
    // here, never per frame.
    void SetImageFormat(int nChannels, int nWidth, int nHeight, bool bBinary);
    // Border width nBorderType (1 or 2) and grid nMarkRowSize (non-zero) of one marker type
    // (defaults: MarkMatrix border 1, grid 4; MarkImage border 1, grid 16). Other values are
    // programming errors, caught by assertions. Remakes that type's patch image.
    void SetMarkerType(eMarkType type, int nBorderType, int nMarkRowSize);
    // MarkMatrix with a border of 2 (bDoubleBorder) or 1 and grid nMarkRowSize, and the printed
    // side fSize in the unit of the poses (default 0).
    void SetMarkerSize(float fSize, bool bDoubleBorder, int nMarkRowSize);
    // Focal length in pixels for the poses (default 770); not checked: 0 or less gives meaningless poses.
    void SetFocalLength(float fFocal) { m_fFocal = fFocal; }
    // Frame and patch threshold, 0..255 (default 130); a value outside that range is ignored.
    void SetThreshold(int nThreshold);
    // Bounds on a candidate's area in percent of the frame (defaults 0.1 and 99). The minimum is
    // clamped into 0.0001..99.9999 (NaN gives 0.0001); the maximum is raised to the minimum, then
    // clamped to at most 99.9999 (NaN gives 99.9999). Both bounds are inclusive.
    void SetAreaLimits(float fMinPercent, float fMaxPercent);
    // How pixel positions become camera coordinates for the poses (defaults false, false).
    void SetFlipFlags(bool bFlipVertical, bool bKeepHorizontal);
    // Sets or clears one Option; numbers outside 0..3 are ignored.
    void EnableOption(int nOption);
    void DisableOption(int nOption);
    // The codes to look for, in the caller's order (default none: nothing is detected).
    void SetMarkerCodes(const std::vector<int>& codes) { m_codes = codes; }

    // A second look for the frames where the first pass comes up short: markers in uneven or
    // dim light, small or far markers, steep views. It never changes what that pass found: its own
    // markers come after those in GetMarkers(), still each code once, their corners refined with a
    // window sized to the marker; the threshold update and the poses then take every marker.
    enum eFallback {
        FallbackOff = 0, // the classic pipeline alone (the default)
        // A live sequence: runs when the pass lost a marker of the previous frame or found a new
        // one, on every second frame while nothing is found, and on every 15th frame (every
        // 3rd while the fallback keeps finding markers the pass misses).
        FallbackTracking = 1,
        FallbackEveryFrame = 2, // unrelated pictures: runs on every frame
    };
    // Sets the fallback (default FallbackOff) and starts its schedule afresh, as SetImageFormat does.
    void SetFallback(eFallback mode);

    // The tuning constants (default: DetectorParams()). SetParams refuses a set with a field out
    // of its range, and then keeps the current one; it takes effect with the next frame.
    bool SetParams(const DetectorParams& params);
    const DetectorParams& Params() const { return m_params; }

    // Tracks one frame in the format last set. The pixels are read in place, never copied.
    void ProcessFrame(const unsigned char* pixels);
    // Of the last frame: the time of each stage of ProcessFrame.
    const StageTimes& Timings() const { return m_times; }
    const std::vector<CMarkerMatrix>& GetMarkers() const { return m_markers; }
    // Of the last frame: whether the fallback ran, and how many markers the first pass found
    // (the first ones of GetMarkers()).
    bool FallbackRan() const { return m_bFallbackRan; }
    size_t FirstPassCount() const { return m_nFirstPass; }

    // The whole-frame stages of ProcessFrame alone (grey conversion, binarisation at the current
    // threshold, contour search), without reading any candidate: what a frame costs at least,
    // for benchmarks. Returns the number of contours; 0 when the detector cannot track.
    size_t FindFrameContours(const unsigned char* pixels);

    // Read access for the program and for tests.
    eFormatMode FormatMode() const { return m_nFormatMode; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int Channels() const { return m_nChannels; }
    int ImageThreshold() const { return m_nImageThreshold; }
    int PatchThreshold() const { return m_nPatchThreshold; }
    float MinArea() const { return m_fMinArea; }
    float MaxArea() const { return m_fMaxArea; }
    float FocalLength() const { return m_fFocal; }
    float MarkerSize() const { return m_fMarkerSize; }
    eFallback Fallback() const { return m_fallback; }
    bool IsOptionEnabled(int nOption) const;
    bool IsAdaptive() const { return m_bAdaptive; }
    bool FlipVertical() const { return m_bFlipVertical; }
    bool KeepHorizontal() const { return m_bKeepHorizontal; }
    int BorderType(eMarkType type) const { return m_nBorderType[type]; }
    int GridSize(eMarkType type) const { return m_nGridSize[type]; }
    int BorderOffset(eMarkType type) const { return m_nBorderOffset[type]; }
    const cv::Mat& PatchImage(eMarkType type) const { return m_patch[type]; }
    const std::vector<int>& MarkerCodes() const { return m_codes; }
    // The grey image of the last frame (the caller's pixels in grey mode).
    const cv::Mat& GreyImage() const { return m_grey; }

private:
    // A candidate quadrilateral: its corners in the order the polygon approximation gives them.
    struct Quad
    {
        cv::Point2f corners[4];
    };
    // What the cheap checks of a contour accept: bounds on the polygon's area in pixels, and the
    // polygon tolerance as a fraction of the contour's perimeter but at least minTolerance pixels.
    struct CandidateLimits
    {
        float minArea;
        float maxArea;
        double perimeterFraction;
        double minTolerance;
    };
    enum FallbackPlan { PlanNone, PlanShort, PlanAll };

    // The stages of one frame, in order. They share the scratch buffers below.
    // Detection: binarise, find the contours, and read every candidate that passes the cheap
    // checks until each code has been found once. False when the frame cannot be tracked at all.
    bool Detect(const unsigned char* pixels);
    // Grey conversion and binarisation of the frame; false when the detector cannot track.
    bool Binarise(const unsigned char* pixels);
    // All contours of the binary image, into m_contours.
    void FindContours();
    // The cheap checks, cheapest first: bounding box, four vertices, area, convexity.
    bool IsCandidate(const std::vector<cv::Point>& contour, const CandidateLimits& limits, Quad& quad);
    // Warps the candidate into the patch, reads it and looks its code up; on success the work
    // record holds the code and the oriented corners.
    bool ReadCandidate(const Quad& quad, CMarkerMatrix& work);
    // Reads the code of a binarised patch, looks it up and orients the work record.
    bool IdentifyPatch(const cv::Mat& patch, const Quad& quad, CMarkerMatrix& work);
    // Sub-pixel corners of the markers of the first pass on the grey image.
    void RefineCorners(int nWindow, int nIterations, double dEpsilon);
    // The next frame's threshold: the markers' mean brightness, or a random draw when none was found.
    void UpdateThreshold();

    // The fallback's stages (MarkerFallback.cpp), between detection and the corner refinement.
    // Whether it runs on this frame, and with which passes.
    FallbackPlan PlanFallback() const;
    bool IsReported(int code) const;
    // True when a marker reported in the previous frame is not (yet) reported in this one.
    bool MissesPreviousMarker() const;
    void RunFallback(FallbackPlan plan);
    // Pass R: the first pass's contours again, with a lower area floor and a coarser polygon.
    void RescanContours(CMarkerMatrix& work);
    // Pass A: a local threshold over a half-size copy of the frame, for markers in uneven light.
    void LocalThresholdPass(CMarkerMatrix& work);
    // The stricter patch test, then the border test, reading, lookup and orientation of the first pass.
    bool ReadFallbackCandidate(const Quad& quad, CMarkerMatrix& work);
    // True when the quad's centre lies on a marker already reported in this frame.
    bool IsOnReportedMarker(const Quad& quad) const;
    size_t Remaining() const { return m_codes.size() - m_markers.size(); }
    void RefineFallbackCorners(int nIterations, double dEpsilon);
    void AdvanceFallbackSchedule();

    DetectorParams m_params;
    StageTimes m_times;
    bool m_bAdaptive = false;
    int m_nBorderType[2] = {1, 1};
    int m_nGridSize[2] = {4, 16};
    int m_nBorderOffset[2] = {1, 0};
    int m_nChannels = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nImageThreshold = 130;
    int m_nPatchThreshold = 130;
    unsigned char m_nDark = 0;
    unsigned char m_nLight = 255;
    float m_fMinArea = 0.1f;
    float m_fMaxArea = 99.0f;
    cv::Mat m_grey;   // grey image (colour input) or header over the caller's pixels (grey input)
    cv::Mat m_binary; // binary image, or header over the caller's pixels (binary input)
    cv::Mat m_patch[2];
    cv::Point2f m_patchCorners[2][4];
    eFormatMode m_nFormatMode = FormatNone;
    bool m_options[4] = {true, false, true, false};
    float m_fFocal = 770.0f;
    float m_fMarkerSize = 0.0f;
    bool m_bFlipVertical = false;
    bool m_bKeepHorizontal = false;
    std::vector<int> m_codes;
    std::vector<CMarkerMatrix> m_markers;

    // Per-frame scratch kept between frames so that tracking allocates as little as possible.
    std::vector<std::vector<cv::Point>> m_contours;
    std::vector<cv::Point> m_polygon;
    std::vector<char> m_found;
    std::vector<cv::Point2f> m_refine;

    // The fallback's state and scratch.
    static constexpr int kNever = 1 << 20;
    eFallback m_fallback = FallbackOff;
    bool m_bFallbackRan = false;
    size_t m_nFirstPass = 0;
    std::vector<int> m_previousCodes;   // of the markers reported in the previous frame
    int m_nFrameIndex = 0;              // frames since the schedule started, modulo the longer period
    int m_nEmptyFrames = 0;             // frames in a row in which nothing was reported
    int m_nSinceFallbackFound = kNever; // frames since the fallback last found a marker
    cv::Mat m_half;
    cv::Mat m_halfBinary;
    std::vector<std::vector<cv::Point>> m_halfContours;
    cv::Mat m_cellPatch;
    CellPatchScratch m_cellScratch;
};

} // namespace trk
