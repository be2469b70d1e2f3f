/*
 * Holds one marker's content and the chain of transforms above it: a dragger root, translation and
 * rotation stages, then the extra rotation, scale and translation matrices, with the content and
 * every Label3d node as children of the last one. setContent loads a picture, video or model into
 * an outlined, half-turned wrapper and removes all other children of that last matrix, labels
 * included. The rotation, scale and translation setters edit the extra matrices and keep
 * m_rotation and m_scale for record(). Video frames are decoded by OpenCV into a buffer that an
 * osg::Image reads in place, one frame per advanceVideo call. record() and applyRecord() turn the
 * transform and labels into a MarkerRecord and back.
 */
#include "MarkerContent.h"
#include "SceneNodes.h"

#include "ImportRules.h"
#include "ModelGuard.h"

#include "AssimpReader.h"
#include "ModelLighting.h"
#include "QuadGeometry.h"
#include "SelectionOutline.h"

#include <osg/BlendFunc>
#include <osg/ComputeBoundsVisitor>
#include <osg/FrontFace>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Texture2D>
#include <osgDB/ReadFile>

#include <QFileInfo>
#include <QImageReader>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quorvane {

namespace {

// Degrees to radians, for setRotation.
constexpr double kDegToRad = 0.01745329238474369;

template <typename T>
osg::ref_ptr<T> named(const char* name)
{
    osg::ref_ptr<T> node = new T;
    node->setName(name);
    return node;
}

// A w x h quad in the content's xy plane, centred on the origin, textured with `image`.
osg::ref_ptr<osg::Geode> texturedQuad(osg::Image* image, int w, int h, bool transparent)
{
    // One content unit per pixel: a 640 × 480 image spans x from -320 to 320 and y from -240 to
    // 240.
    const float hw = static_cast<float>(w) / 2.0f, hh = static_cast<float>(h) / 2.0f;
    osg::ref_ptr<osg::Geometry> quad =
        quorvane::makeQuad({{-hw, -hh, 0.0f}, {hw, -hh, 0.0f}, {hw, hh, 0.0f}, {-hw, hh, 0.0f}},
                           {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1.0f, 1.0f, 1.0f, 1.0f});

    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image);
    // With this hint off, OSG doesn't resize non-power-of-two images before uploading them.
    texture->setResizeNonPowerOfTwoHint(false);
    osg::StateSet* ss = quad->getOrCreateStateSet();
    ss->setTextureAttributeAndModes(0, texture, osg::StateAttribute::ON);
    ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // Pictures may carry alpha, so they are blended and sorted into the transparent bin; video
    // frames are RGB and drawn opaque.
    if (transparent) {
        ss->setAttributeAndModes(
            new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
            osg::StateAttribute::ON);
        ss->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    } else {
        ss->setRenderingHint(osg::StateSet::OPAQUE_BIN);
    }
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(quad);
    return geode;
}

} // namespace

void MarkerNodeOutlineCallback::operator()(osg::Node* node, osg::NodeVisitor* nv)
{
    // Runs as the outline's update callback: it switches the outline on while the slot reports
    // itself selected, then goes on with the traversal.
    if (auto* outline = dynamic_cast<osgFX::Outline*>(node))
        outline->setEnabled(m_slot->isSelected());
    traverse(node, nv);
}

void AnimationManagerFinder::apply(osg::Node& node)
{
    // Stops at the first match in depth-first order; any later managers are ignored.
    if (result)
        return;
    if (auto* m = dynamic_cast<osgAnimation::BasicAnimationManager*>(node.getUpdateCallback())) {
        result = m;
        return;
    }
    traverse(node);
}

void TimelineAnimationManagerFinder::apply(osg::Node& node)
{
    if (result)
        return;
    // Same search as AnimationManagerFinder, but it accepts any AnimationManagerBase rather than
    // only the basic manager.
    if (auto* m = dynamic_cast<osgAnimation::AnimationManagerBase*>(node.getUpdateCallback())) {
        result = m;
        return;
    }
    traverse(node);
}

MarkerContent::MarkerContent(unsigned int code, float markerSize) : m_code(code), m_markerSize(markerSize)
{
    // Until setContent succeeds, a square of the marker's size stands in for the content.
    m_contentNode = createPlaceholder(markerSize);

    m_draggerRoot = named<osg::Group>(nodes::kDraggerRoot);
    m_rootTra = named<osg::Group>(nodes::kRootTra);
    m_mtxTra = named<osg::MatrixTransform>(nodes::kMtxTra);
    m_rootRot = named<osg::Group>(nodes::kRootRot);
    m_mtxRot = named<osg::MatrixTransform>(nodes::kMtxRot);
    m_mtxExtRot = named<osg::MatrixTransform>(nodes::kMtxExtRot);
    m_mtxExtSca = named<osg::MatrixTransform>(nodes::kMtxExtSca);
    m_mtxExtTra = named<osg::MatrixTransform>(nodes::kMtxExtTra);

    // The chain, outermost first; content and labels go below m_mtxExtTra, so the extra rotation
    // and scale above it act on both.
    m_draggerRoot->addChild(m_rootTra);
    m_rootTra->addChild(m_mtxTra);
    m_mtxTra->addChild(m_rootRot);
    m_rootRot->addChild(m_mtxRot);
    m_mtxRot->addChild(m_mtxExtRot);
    m_mtxExtRot->addChild(m_mtxExtSca);
    m_mtxExtSca->addChild(m_mtxExtTra);
    m_mtxExtTra->addChild(m_contentNode);
}

MarkerContent::~MarkerContent()
{
    releaseVideo();
}

osg::ref_ptr<osg::Node> MarkerContent::createPlaceholder(float s)
{
    // Side s centred on the origin: s = 80 puts the corners at ±40.
    const float h = s / 2.0f;
    osg::ref_ptr<osg::Geometry> quad =
        quorvane::makeQuad({{-h, -h, 0.0f}, {h, -h, 0.0f}, {h, h, 0.0f}, {-h, h, 0.0f}},
                           {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {253.0f / 255.0f, 179.0f / 255.0f, 0.0f, 1.0f});

    osg::StateSet* ss = quad->getOrCreateStateSet();
    ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    ss->setAttributeAndModes(
        new osg::BlendFunc(GL_SRC_ALPHA_SATURATE, GL_SRC_COLOR, GL_SRC_ALPHA_SATURATE, GL_SRC_COLOR));
    ss->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->setName("myQuad");
    geode->addDrawable(quad);
    geode->getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    return geode;
}

MarkerContent::ContentKind MarkerContent::contentKindOf(const QString& path)
{
    // The import decided the kind by the same rule when it made the model file.
    switch (quorvane::contentKindOf(path)) {
    case quorvane::ContentKind::Picture:
        return ContentKind::Picture;
    case quorvane::ContentKind::Video:
        return ContentKind::Video;
    case quorvane::ContentKind::Model:
        break;
    }
    // Reached for Model and for any value the switch does not name.
    return ContentKind::Model;
}

bool MarkerContent::setContent(const QString& path)
{
    osg::ref_ptr<osg::Node> node;
    switch (contentKindOf(path)) {
    case ContentKind::Picture:
        node = createPicture(path);
        break;
    case ContentKind::Video:
        // FFmpeg's demuxers and decoders meet the file in the guarded process first, as models do.
        if (!quorvane::ModelGuard::isSafeToLoad(path))
            return false;
        node = createVideo(path);
        break;
    case ContentKind::Model:
        // Third-party readers meet the file in a guarded process first: one that would take the program
        // down is refused here.
        if (!quorvane::ModelGuard::isSafeToLoad(path))
            return false;
        quorvane::registerAssimpReader(); // FBX, glTF and the other formats through assimp
        node = osgDB::readRefNodeFile(QFile::encodeName(path).toStdString(), osgDB::Registry::instance()->getOptions());
        if (node)
            prepareForLighting(*node); // shaded as in its thumbnail
        break;
    }
    // Every failure returns before m_fileName or the scene changes, so the previous content node
    // stays in place.
    if (!node)
        return false;

    m_fileName = path;
    m_mtxExtTra->removeChild(m_contentNode);
    node->getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    node->setName(QFile::encodeName(path).toStdString());

    // Animation managers are looked up on the loaded node itself, before it is wrapped.
    AnimationManagerFinder finder;
    node->accept(finder);
    m_animationManager = finder.result;
    TimelineAnimationManagerFinder timelineFinder;
    node->accept(timelineFinder);
    m_baseAnimationManager = timelineFinder.result;

    osg::ref_ptr<osg::MatrixTransform> wrapper = new osg::MatrixTransform;
    wrapper->setNodeMask(nodes::kContentMask);
    // A half turn about x, which negates the content's y and z under the marker.
    wrapper->setMatrix(osg::Matrix::rotate(3.1415927410125732, osg::Vec3(1.0f, 0.0f, 0.0f)));
    m_outline = new SelectionOutline;
    m_outline->setWidth(8.0f);
    m_outline->setColor({1.0f, 0.0f, 0.0f, 1.0f});
    m_outline->setEnabled(false);
    // The callback enables the outline each update while the slot is selected; it starts disabled.
    m_outline->setUpdateCallback(new MarkerNodeOutlineCallback(this));
    m_outline->addChild(node);
    wrapper->addChild(m_outline);

    m_contentNode = wrapper;
    // Clears the old content or placeholder together with every label node, so the wrapper is the
    // only child left.
    m_mtxExtTra->removeChildren(0, m_mtxExtTra->getNumChildren());
    m_mtxExtTra->addChild(wrapper);
    m_labels.clear(); // their nodes went with the removed children
    return true;
}

osg::ref_ptr<osg::Node> MarkerContent::createPicture(const QString& path)
{
    // QImageReader reads the declared size from the header, so an oversized or unreadable picture
    // is refused before its pixels are decoded.
    const QSize declared = QImageReader(path).size();
    if (!declared.isValid() || declared.width() > kLargestPictureSide || declared.height() > kLargestPictureSide)
        return nullptr;
    osg::ref_ptr<osg::Image> image =
        osgDB::readRefImageFile(QFile::encodeName(path).toStdString(), osgDB::Registry::instance()->getOptions());
    // The quad takes its size from the image osgDB actually decoded, not from the size Qt
    // declared.
    if (!image || image->s() <= 0 || image->t() <= 0)
        return nullptr;
    return texturedQuad(image.get(), image->s(), image->t(), true);
}

osg::ref_ptr<osg::Node> MarkerContent::createVideo(const QString& path)
{
    // Any earlier video is released first, because the members hold only one video at a time.
    releaseVideo();
    auto video = std::make_unique<cv::VideoCapture>();
    try {
        // FFmpeg only: the image-sequence reader would take a "%" in the name as a pattern.
        if (!video->open(QFile::encodeName(path).toStdString(), cv::CAP_FFMPEG) || !video->isOpened())
            return nullptr;
    } catch (const cv::Exception&) {
        return nullptr;
    }
    const int w = static_cast<int>(video->get(cv::CAP_PROP_FRAME_WIDTH));
    const int h = static_cast<int>(video->get(cv::CAP_PROP_FRAME_HEIGHT));
    // Videos have the same side limit as pictures.
    if (w <= 0 || h <= 0 || w > kLargestPictureSide || h > kLargestPictureSide)
        return nullptr;
    // Three bytes per pixel for 8-bit BGR: 1920 × 1080 needs 6 220 800 bytes, and the size_t
    // product avoids int overflow.
    const size_t length = static_cast<size_t>(w) * static_cast<size_t>(h) * 3;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[length]);
    // With nothrow, a failed allocation yields null instead of throwing.
    if (!buffer)
        return nullptr;
    // Black until the first frame is copied in.
    std::memset(buffer.get(), 0, length);

    // The members are set only after every check has passed.
    m_video = std::move(video);
    m_videoBuffer = std::move(buffer);
    m_videoBufferLength = length;
    m_videoWidth = w;
    m_videoHeight = h;
    m_videoImage = new osg::Image;
    // The image reads the buffer in place; NO_DELETE leaves freeing it to m_videoBuffer, and
    // GL_BGR matches OpenCV's channel order.
    m_videoImage->setImage(w, h, 1, GL_RGB, GL_BGR, GL_UNSIGNED_BYTE, m_videoBuffer.get(), osg::Image::NO_DELETE, 1);
    // Copies the first frame in, so the quad does not start black unless that read fails.
    advanceVideo();
    return texturedQuad(m_videoImage.get(), w, h, false);
}

bool MarkerContent::advanceVideo()
{
    if (!hasVideo())
        return false;
    try {
        if (!m_video->read(m_videoFrame) || m_videoFrame.empty())
            return false; // the end: the last frame stays on the quad
    } catch (const cv::Exception&) {
        return false;
    }
    // A frame of another type or size would not fit the buffer, so it is skipped and the previous
    // frame stays.
    if (m_videoFrame.type() != CV_8UC3 || m_videoFrame.cols != m_videoWidth || m_videoFrame.rows != m_videoHeight)
        return false;
    // Decoders hand frames top row first; textures start with the bottom row.
    cv::Mat target(m_videoHeight, m_videoWidth, CV_8UC3, m_videoBuffer.get());
    cv::flip(m_videoFrame, target, 0);
    // Marks the image as changed so OSG uploads the texture again.
    m_videoImage->dirty();
    return true;
}

void MarkerContent::releaseVideo()
{
    m_video.reset();
    m_videoBuffer.reset();
    m_videoBufferLength = 0;
    m_videoWidth = m_videoHeight = 0;
    m_videoFrame.release();
    m_videoImage = nullptr;
}

void MarkerContent::setScale(float sx, float sy, float sz)
{
    m_mtxExtSca->setMatrix(osg::Matrix::scale(sx, sy, sz));
    m_scale = {sx, sy, sz};
    // Labels keep their size in millimetres whatever the content's scale.
    for (const auto& l : m_labels)
        l->setContentScale(scale());
}

void MarkerContent::setMirrored(bool mirrored)
{
    m_mirrored = mirrored;
    // A mirror turns every triangle's winding: the faces that look at the camera stay the front ones.
    m_draggerRoot->getOrCreateStateSet()->setAttribute(
        new osg::FrontFace(mirrored ? osg::FrontFace::CLOCKWISE : osg::FrontFace::COUNTER_CLOCKWISE));
    for (const auto& l : m_labels)
        l->setMirrored(mirrored);
}

void MarkerContent::setRotation(float ax, float ay, float az)
{
    // OSG multiplies row vectors, so the x rotation applies first, then y, then z; the angles are
    // in degrees.
    m_mtxExtRot->setMatrix(osg::Matrix::rotate(ax * kDegToRad, osg::Vec3(1, 0, 0)) *
                           osg::Matrix::rotate(ay * kDegToRad, osg::Vec3(0, 1, 0)) *
                           osg::Matrix::rotate(az * kDegToRad, osg::Vec3(0, 0, 1)));
    m_rotation = {ax, ay, az};
}

void MarkerContent::translate(float dx, float dy, float dz)
{
    // Adds to the current translation: two calls with (1, 0, 0) leave (2, 0, 0), because every
    // setter of this matrix writes a pure translation.
    m_mtxExtTra->setMatrix(osg::Matrix::translate(dx, dy, dz) * m_mtxExtTra->getMatrix());
}

void MarkerContent::resetPosition()
{
    // Labels hang below this matrix too, so they move back together with the content.
    m_mtxExtTra->setMatrix(osg::Matrix::identity());
}

void MarkerContent::resetRotation()
{
    m_mtxExtRot->setMatrix(osg::Matrix::identity());
    // m_rotation is cleared as well, so record() matches the matrix.
    m_rotation = {0.0f, 0.0f, 0.0f};
}

void MarkerContent::resetScale()
{
    // Goes through setScale so the labels receive the new scale too.
    setScale(1.0f, 1.0f, 1.0f);
}

bool MarkerContent::contentBox(osg::BoundingBox& box) const
{
    // Everything below the content node, without the node's own matrix (the wrapper's half-turn).
    osg::ComputeBoundsVisitor cbv;
    if (auto* group = m_contentNode->asGroup())
        cbv.traverse(*group);
    else
        m_contentNode->accept(cbv);
    // Content with no geometry gives an invalid box, and the result is false.
    box = cbv.getBoundingBox();
    return box.valid();
}

float MarkerContent::fittingScale(float target) const
{
    osg::BoundingBox box;
    if (!contentBox(box))
        return 0.0f;
    const double dx = box.xMax() - box.xMin(), dy = box.yMax() - box.yMin(), dz = box.zMax() - box.zMin();
    // r is half the box diagonal: a 2 × 2 × 1 box has a diagonal of 3, so r = 1.5, and a target of
    // 30 gives 20 before the final division.
    const double r = std::sqrt((dx * dx + dy * dy + dz * dz) * 0.25);
    // Content without extent has no size to fit.
    if (!(r > 0.0) || !std::isfinite(r))
        return 0.0f;
    return static_cast<float>((target / r) / 1.1518735885620117);
}

void MarkerContent::autoScale(float target)
{
    // A zero from fittingScale means there is nothing to fit, and the scale stays as it is.
    if (const float f = fittingScale(target); f > 0.0f)
        setScale(f, f, f);
}

bool MarkerContent::standingOffset(std::array<float, 3>* offset) const
{
    osg::BoundingBox box;
    if (!contentBox(box))
        return false;
    *offset = {-(box.xMin() + box.xMax()) / 2.0f, (box.yMin() + box.yMax()) / 2.0f, box.zMin()};
    return true;
}

void MarkerContent::autoTranslate()
{
    std::array<float, 3> t{};
    if (standingOffset(&t))
        m_mtxExtTra->setMatrix(osg::Matrix::translate(t[0], t[1], t[2]));
}

int MarkerContent::animationCount() const
{
    // Without an animation manager the count is zero.
    return m_animationManager ? static_cast<int>(m_animationManager->getAnimationList().size()) : 0;
}

bool MarkerContent::playAnimation(int index)
{
    if (!m_animationManager || index < 0 || index >= animationCount())
        return false;
    // Plays through the basic manager with priority 0 and weight 1.0.
    m_animationManager->playAnimation(m_animationManager->getAnimationList()[static_cast<size_t>(index)].get(), 0, 1.0);
    return true;
}

bool MarkerContent::stopAnimation(int index)
{
    if (m_animationManager && index >= 0 && index < animationCount())
        m_animationManager->stopAnimation(m_animationManager->getAnimationList()[static_cast<size_t>(index)].get());
    return false;
}

Label3d* MarkerContent::addLabel(const std::string& utf8, const osg::Vec4& fontColor, const osg::Vec4& backgroundColor,
                                 const osg::Vec3d& worldPoint, float distance, float angle, float size)
{
    osg::Matrix worldToLocal;
    // The first parental path ends at m_mtxExtTra and includes its matrix, so the anchor comes out
    // in the label node's parent coordinates; when the node is unattached, the identity matrix
    // keeps the world point as it is.
    const osg::NodePathList paths = m_mtxExtTra->getParentalNodePaths();
    if (!paths.empty())
        worldToLocal = osg::computeWorldToLocal(paths.front());
    return addLabelAtAnchor(utf8, fontColor, backgroundColor, worldPoint * worldToLocal, distance, angle, size);
}

Label3d* MarkerContent::addLabelAtAnchor(const std::string& utf8, const osg::Vec4& fontColor,
                                         const osg::Vec4& backgroundColor, const osg::Vec3& anchor, float distance,
                                         float angle, float size)
{
    // Content scale and mirroring are set before angle and distance, so the position those
    // recompute uses the current scale.
    auto label = std::make_unique<Label3d>(this, utf8, fontColor, backgroundColor, anchor);
    label->setContentScale(scale());
    label->setMirrored(m_mirrored);
    label->setAngle(angle);
    label->setDistance(distance);
    label->setSize(size);
    // The node goes beside the content under m_mtxExtTra; m_labels owns the Label3d, and the scene
    // graph holds its node.
    m_mtxExtTra->addChild(label->node());
    m_labels.push_back(std::move(label));
    return m_labels.back().get();
}

bool MarkerContent::removeLabel(Label3d* label)
{
    // Only this content's labels are removed; any other pointer returns false.
    const auto it = std::find_if(m_labels.begin(), m_labels.end(), [label](const auto& l) { return l.get() == label; });
    if (it == m_labels.end())
        return false;
    m_mtxExtTra->removeChild((*it)->node());
    // Erasing destroys the Label3d, so the pointer must not be used afterwards.
    m_labels.erase(it);
    return true;
}

std::vector<Label3d*> MarkerContent::labels() const
{
    // Non-owning pointers in a new vector, so callers such as applyLabels can remove labels while
    // looping over it.
    std::vector<Label3d*> out;
    for (const auto& l : m_labels)
        out.push_back(l.get());
    return out;
}

Label3d* MarkerContent::findLabel(unsigned int id) const
{
    // Linear search by the id that is also stored on each label's node; nullptr when nothing
    // matches.
    for (const auto& l : m_labels)
        if (l->id() == id)
            return l.get();
    return nullptr;
}

} // namespace quorvane

namespace quorvane {

namespace {

// Converts between osg colours and the arrays that MarkerRecord stores.
std::array<float, 4> colourOf(const osg::Vec4& c)
{
    return {c.r(), c.g(), c.b(), c.a()};
}

osg::Vec4 vec4Of(const std::array<float, 4>& c)
{
    return {c[0], c[1], c[2], c[3]};
}

} // namespace

MarkerRecord MarkerContent::record() const
{
    MarkerRecord r;
    r.rotation = m_rotation;
    // Only the translation part of the matrix is saved.
    const osg::Vec3d t = m_mtxExtTra->getMatrix().getTrans();
    r.translation = {float(t.x()), float(t.y()), float(t.z())};
    r.scale = scale();
    // Anchors are saved in content units, as addLabelAtAnchor takes them back.
    for (const Label3d* l : labels()) {
        Label label;
        label.text = QString::fromStdString(l->textUtf8());
        label.fontColor = colourOf(l->fontColor());
        label.backgroundColor = colourOf(l->backgroundColor());
        label.anchor = {l->anchor().x(), l->anchor().y(), l->anchor().z()};
        label.distance = l->distance();
        label.angle = l->angle();
        label.characterSize = l->size();
        r.labels.append(label);
    }
    return r;
}

void MarkerContent::applyRecord(const MarkerRecord& record)
{
    // Labels come first, so applyTransform's setScale then passes the recorded scale on to every
    // new label.
    applyLabels(record.labels);
    applyTransform(record);
}

void MarkerContent::applyTransform(const MarkerRecord& record)
{
    const auto& r = record.rotation;
    const auto& t = record.translation;
    setRotation(r[0], r[1], r[2]);
    // Sets the translation outright, replacing any earlier one.
    m_mtxExtTra->setMatrix(osg::Matrix::translate(t[0], t[1], t[2]));
    setScale(record.scale, record.scale, record.scale);
}

void MarkerContent::applyLabels(const QList<Label>& labels)
{
    // Removes every current label, looping over a copy of the list.
    for (Label3d* old : this->labels())
        removeLabel(old);
    for (const Label& l : labels) {
        // Anchors are in the content's own units, as scenes store them.
        addLabelAtAnchor(l.text.toStdString(), vec4Of(l.fontColor), vec4Of(l.backgroundColor),
                         osg::Vec3(l.anchor[0], l.anchor[1], l.anchor[2]), l.distance, l.angle, l.characterSize);
    }
}

} // namespace quorvane
