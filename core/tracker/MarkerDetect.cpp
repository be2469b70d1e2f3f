#include "MarkerDetect.h"

#include "PoseEstimate.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace trk {

namespace {

using Clock = std::chrono::steady_clock;

// Handed to the corner refinement with termination by iteration count alone, which ignores it.
constexpr double kSubPixEpsilon = 0.0001;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

CMarkerDetector::CMarkerDetector()
{
    SetMarkerType(MarkMatrix, 1, 4);
    SetMarkerType(MarkImage, 1, 16);
    m_nDark = 0;
    m_nLight = 255;
}

void CMarkerDetector::SetImageFormat(int nChannels, int nWidth, int nHeight, bool bBinary)
{
    m_grey.release();
    m_binary.release();
    SetFallback(m_fallback); // a new format is a new sequence of frames

    if (nChannels == 3)
        m_nFormatMode = FormatColour;
    else if (nChannels == 1)
        m_nFormatMode = bBinary ? FormatBinary : FormatGrey;
    else
        m_nFormatMode = FormatNone;
    // A frame without pixels cannot be tracked either.
    if (nWidth <= 0 || nHeight <= 0)
        m_nFormatMode = FormatNone;
    if (m_nFormatMode == FormatNone)
        return;

    m_nChannels = nChannels;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    // The input headers are made over the caller's pixels in ProcessFrame; only the images
    // the tracker writes own memory.
    if (m_nFormatMode == FormatColour)
        m_grey.create(nHeight, nWidth, CV_8UC1);
    if (m_nFormatMode != FormatBinary)
        m_binary.create(nHeight, nWidth, CV_8UC1);
}

void CMarkerDetector::SetMarkerType(eMarkType eMarkType, int nBorderType, int nMarkRowSize)
{
    assert((eMarkType == MarkMatrix) || (eMarkType == MarkImage));
    assert((nBorderType == 1) || (nBorderType == 2));
    assert(nMarkRowSize != 0);

    m_nBorderType[eMarkType] = nBorderType;
    m_nGridSize[eMarkType] = nMarkRowSize;
    m_nBorderOffset[eMarkType] = eMarkType == MarkMatrix ? nBorderType : 0;

    const int S = nMarkRowSize + 2 * m_nBorderOffset[eMarkType];
    m_patch[eMarkType].create(S, S, CV_8UC1);
    const float e = static_cast<float>(S) - 0.5f;
    m_patchCorners[eMarkType][0] = {-0.5f, -0.5f};
    m_patchCorners[eMarkType][1] = {e, -0.5f};
    m_patchCorners[eMarkType][2] = {e, e};
    m_patchCorners[eMarkType][3] = {-0.5f, e};
}

void CMarkerDetector::SetMarkerSize(float fSize, bool bDoubleBorder, int nMarkRowSize)
{
    SetMarkerType(MarkMatrix, bDoubleBorder ? 2 : 1, nMarkRowSize);
    m_fMarkerSize = fSize;
}

void CMarkerDetector::SetThreshold(int nThreshold)
{
    // Values outside the byte range are ignored: they would binarise every frame to one colour.
    if (nThreshold >= 256 || nThreshold < 0)
        return;
    m_nImageThreshold = nThreshold;
    m_nPatchThreshold = nThreshold;
}

void CMarkerDetector::SetAreaLimits(float fMinPercent, float fMaxPercent)
{
    constexpr float kLow = 0.0001f;
    constexpr float kHigh = 99.9999f;
    float fMin = fMinPercent;
    if (std::isnan(fMin) || fMin < kLow)
        fMin = kLow;
    if (fMin > kHigh)
        fMin = kHigh;
    float fMax = fMaxPercent;
    if (fMax < fMin)
        fMax = fMin;
    if (std::isnan(fMax) || fMax > kHigh)
        fMax = kHigh;
    if (!(0.0f <= fMin && fMin <= fMax && fMax <= 100.0f))
        return;
    m_fMinArea = fMin;
    m_fMaxArea = fMax;
}

void CMarkerDetector::SetFlipFlags(bool bFlipVertical, bool bKeepHorizontal)
{
    m_bFlipVertical = bFlipVertical;
    m_bKeepHorizontal = bKeepHorizontal;
}

void CMarkerDetector::EnableOption(int nOption)
{
    if (nOption < OptSubPixel || nOption > OptAdaptive)
        return;
    m_options[nOption] = true;
    if (nOption == OptAdaptive)
        m_bAdaptive = true;
}

void CMarkerDetector::DisableOption(int nOption)
{
    if (nOption < OptSubPixel || nOption > OptAdaptive)
        return;
    m_options[nOption] = false;
    if (nOption == OptAdaptive)
        m_bAdaptive = false;
}

bool CMarkerDetector::IsOptionEnabled(int nOption) const
{
    return nOption >= OptSubPixel && nOption <= OptAdaptive && m_options[nOption];
}

bool CMarkerDetector::SetParams(const DetectorParams& params)
{
    if (!params.IsValid())
        return false;
    m_params = params;
    return true;
}

void CMarkerDetector::SetFallback(eFallback mode)
{
    m_fallback = mode;
    m_previousCodes.clear();
    m_nFrameIndex = 0;
    m_nEmptyFrames = 0;
    m_nSinceFallbackFound = kNever;
}

void CMarkerDetector::ProcessFrame(const unsigned char* pixels)
{
    // Detect times its own stages; the rest is timed here, from one clock reading to the next.
    m_times = StageTimes();
    const Clock::time_point start = Clock::now();
    const bool tracked = Detect(pixels);
    Clock::time_point t = Clock::now();
    auto lap = [&t](double& stage) {
        const Clock::time_point now = Clock::now();
        stage = Milliseconds(now - t);
        t = now;
    };

    m_nFirstPass = m_markers.size();
    m_bFallbackRan = false;
    if (tracked && m_fallback != FallbackOff) {
        const FallbackPlan plan = PlanFallback();
        if (plan != PlanNone)
            RunFallback(plan);
        AdvanceFallbackSchedule();
        lap(m_times.fallback);
    }
    if (m_options[OptSubPixel]) {
        RefineCorners(m_params.subPixWindow, m_params.subPixIterations, kSubPixEpsilon);
        RefineFallbackCorners(m_params.subPixIterations, kSubPixEpsilon);
        lap(m_times.refinement);
    }
    if (m_options[OptAutoThreshold]) {
        UpdateThreshold();
        lap(m_times.threshold);
    }
    if (m_options[OptPose]) {
        const float cx = static_cast<float>(m_nWidth) * 0.5f;
        const float cy = static_cast<float>(m_nHeight) * 0.5f;
        for (CMarkerMatrix& m : m_markers) {
            CenterCorners(m_nWidth, m_nHeight, cx, cy, m_bFlipVertical, m_bKeepHorizontal, m);
            EstimatePose(m, m_fMarkerSize, m_fFocal, m_params.poseIterations);
        }
        lap(m_times.pose);
    }
    m_times.total = Milliseconds(t - start);
}

size_t CMarkerDetector::FindFrameContours(const unsigned char* pixels)
{
    if (!Binarise(pixels))
        return 0;
    FindContours();
    return m_contours.size();
}

bool CMarkerDetector::Detect(const unsigned char* pixels)
{
    m_markers.clear();
    if (m_codes.empty())
        return false;
    const Clock::time_point start = Clock::now();
    if (!Binarise(pixels))
        return false;
    const Clock::time_point binarised = Clock::now();
    m_times.binarise = Milliseconds(binarised - start);
    FindContours();
    const Clock::time_point scanStart = Clock::now();
    m_times.contours = Milliseconds(scanStart - binarised);

    size_t remaining = m_codes.size();
    m_found.assign(m_codes.size(), 0);
    CMarkerMatrix work(4, 1);
    // Area bounds in pixels, in single precision and in this order, so that a bound given as a
    // percentage is met exactly by a quadrilateral of that area.
    auto areaOf = [this](float percent) {
        return static_cast<float>(m_nWidth) * percent * static_cast<float>(m_nHeight) * 0.01f;
    };
    const CandidateLimits limits{areaOf(m_fMinArea), areaOf(m_fMaxArea), m_params.polygonAccuracy, 0.0};
    Quad quad;
    // Only the few contours that pass the cheap checks are read, so only their reading is timed
    // on its own: a clock reading per contour would cost more than most of the checks.
    Clock::duration reading{0};
    for (const std::vector<cv::Point>& contour : m_contours) {
        if (!IsCandidate(contour, limits, quad))
            continue;
        const Clock::time_point readStart = Clock::now();
        const bool read = ReadCandidate(quad, work);
        reading += Clock::now() - readStart;
        if (!read)
            continue;
        m_markers.push_back(work);
        if (--remaining == 0)
            break; // every code has been found once
    }
    const Clock::duration scan = Clock::now() - scanStart;
    m_times.reading = Milliseconds(reading);
    m_times.candidates = Milliseconds(scan - reading);
    return true;
}

bool CMarkerDetector::Binarise(const unsigned char* pixels)
{
    if (pixels == nullptr)
        return false;
    // Headers over the caller's pixels: nothing is copied.
    auto* data = const_cast<unsigned char*>(pixels);
    const auto W = static_cast<size_t>(m_nWidth);
    switch (m_nFormatMode) {
    case FormatNone:
        return false;
    case FormatColour: {
        // Code 7 (RGB to grey) on blue-green-red frames weighs blue as red, on purpose: every
        // threshold of the tracker is set on this grey, and on black-and-white print it is the same.
        static_assert(cv::COLOR_RGB2GRAY == 7, "the frame's grey conversion is OpenCV's code 7");
        const cv::Mat colour(m_nHeight, m_nWidth, CV_8UC3, data, W * 3);
        cv::cvtColor(colour, m_grey, cv::COLOR_RGB2GRAY);
        break;
    }
    case FormatGrey:
        m_grey = cv::Mat(m_nHeight, m_nWidth, CV_8UC1, data, W);
        break;
    case FormatBinary:
        // The binary image is also the only picture to warp candidates from.
        m_binary = cv::Mat(m_nHeight, m_nWidth, CV_8UC1, data, W);
        m_grey = m_binary;
        return true;
    }
    if (m_bAdaptive)
        cv::adaptiveThreshold(m_grey, m_binary, 255.0, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY,
                              m_params.adaptiveBlockSize, m_params.adaptiveConstant);
    else
        cv::threshold(m_grey, m_binary, static_cast<double>(m_nImageThreshold), 255.0, cv::THRESH_BINARY);
    return true;
}

void CMarkerDetector::FindContours()
{
    cv::findContours(m_binary, m_contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
}

bool CMarkerDetector::IsCandidate(const std::vector<cv::Point>& contour, const CandidateLimits& limits, Quad& quad)
{
    // The polygon's corners are contour points, so its area is below that of the contour's
    // bounding box: a box smaller than the minimum can never become a candidate.
    if (contour.size() < 4)
        return false;
    const cv::Rect box = cv::boundingRect(contour);
    if (static_cast<double>(box.width) * static_cast<double>(box.height) < limits.minArea)
        return false;
    const double tolerance = limits.perimeterFraction * cv::arcLength(contour, true);
    cv::approxPolyDP(contour, m_polygon, std::max(tolerance, limits.minTolerance), true);
    if (m_polygon.size() != 4)
        return false;
    const double area = std::fabs(cv::contourArea(m_polygon));
    if (!(area >= limits.minArea && area <= limits.maxArea))
        return false;
    if (!cv::isContourConvex(m_polygon))
        return false;
    for (size_t i = 0; i < 4; ++i)
        quad.corners[i] = cv::Point2f(static_cast<float>(m_polygon[i].x), static_cast<float>(m_polygon[i].y));
    return true;
}

bool CMarkerDetector::ReadCandidate(const Quad& quad, CMarkerMatrix& work)
{
    cv::Mat& patch = m_patch[MarkMatrix];
    const cv::Mat map = cv::getPerspectiveTransform(quad.corners, m_patchCorners[MarkMatrix]);
    cv::warpPerspective(m_grey, patch, map, patch.size(), cv::INTER_NEAREST, cv::BORDER_CONSTANT, cv::Scalar(0));

    BinarizePatch(patch, m_bAdaptive, m_nPatchThreshold, m_nDark, m_nLight);
    return IdentifyPatch(patch, quad, work);
}

bool CMarkerDetector::IdentifyPatch(const cv::Mat& patch, const Quad& quad, CMarkerMatrix& work)
{
    if (!CheckBorder(patch, m_nBorderType[MarkMatrix]))
        return false;
    const int code = work.ReadCode(patch, m_nBorderOffset[MarkMatrix]);
    if (!LookupCode(code, m_codes, m_found))
        return false;
    for (int i = 0; i < 4; ++i)
        work.corners[i] = {quad.corners[i].x, quad.corners[i].y};
    work.ComputeOrientation();
    return true;
}

void CMarkerDetector::RefineCorners(int nWindow, int nIterations, double dEpsilon)
{
    if (m_nFirstPass == 0)
        return;
    int half = nWindow % 2 == 1 ? nWindow : nWindow + 1;
    if (half < 3)
        half = 3;
    m_refine.clear();
    for (size_t i = 0; i < m_nFirstPass; ++i)
        for (const SPoint2f& c : m_markers[i].corners)
            m_refine.emplace_back(c.x, c.y);
    cv::cornerSubPix(m_grey, m_refine, cv::Size(half, half), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::COUNT, nIterations, dEpsilon));
    size_t k = 0;
    for (size_t i = 0; i < m_nFirstPass; ++i)
        for (SPoint2f& c : m_markers[i].corners) {
            c.x = m_refine[k].x;
            c.y = m_refine[k].y;
            ++k;
        }
}

void CMarkerDetector::UpdateThreshold()
{
    int t;
    if (m_markers.empty()) {
        // r spans 0..32767 whatever the C library's RAND_MAX: its top 15 bits.
        const auto r =
            static_cast<double>(static_cast<long long>(std::rand()) * 32768 / (static_cast<long long>(RAND_MAX) + 1));
        t = static_cast<int>(r / 32767.0 * static_cast<double>(m_params.randomThresholdSpan)) +
            m_params.randomThresholdMin;
    } else {
        double sumOfMeans = 0.0;
        for (const CMarkerMatrix& m : m_markers) {
            int x0 = m_nWidth, y0 = m_nHeight, x1 = -1, y1 = -1;
            for (const SPoint2f& c : m.corners) {
                const int x = static_cast<int>(c.x + 0.5f);
                const int y = static_cast<int>(c.y + 0.5f);
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
            // Refined corners can land just outside the frame: read only pixels that exist.
            x0 = std::max(x0, 0);
            y0 = std::max(y0, 0);
            x1 = std::min(x1, m_nWidth - 1);
            y1 = std::min(y1, m_nHeight - 1);
            double sum = 0.0;
            long count = 0;
            for (int y = y0; y <= y1; ++y) {
                const unsigned char* row = m_grey.data + static_cast<size_t>(y) * static_cast<size_t>(m_nWidth);
                for (int x = x0; x <= x1; ++x)
                    sum += row[x];
                count += std::max(0, x1 - x0 + 1);
            }
            if (count > 0)
                sumOfMeans += sum / static_cast<double>(count);
        }
        t = static_cast<int>(sumOfMeans / static_cast<double>(m_markers.size()));
    }
    SetThreshold(t);
}

} // namespace trk
