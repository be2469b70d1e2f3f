/*
 * Renders a model offscreen into a 256 x 256 picture file, grabs the first frame of a video as a
 * QImage, and attaches both services to a model. renderModelThumbnail reads the model and fits it
 * by its bounding sphere. It opens a pbuffer context, or a window when there is none, and drives a
 * single-threaded viewer. That viewer's CustomRenderer culls while paged data loads, then draws
 * once with a WindowCaptureCallback that reads the pixels and writes the file. A file-wide flag,
 * set through setCaptureDiagnostics, switches the capture's console messages on and off.
 */
#include "Thumbnail.h"

#include "AssimpConvert.h"
#include "AssimpReader.h"
#include "ModelLighting.h"
#include "Model.h"

#include <osg/DisplaySettings>
#include <osg/GraphicsContext>
#include <osg/MatrixTransform>
#include <osgDB/DatabasePager>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>
#include <osgUtil/SceneView>
#include <osgViewer/View>
#include <osgViewer/Viewer>

#include <QFile>
#include <QImage>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <cmath>
#include <iostream>

namespace quorvane {

namespace {
// On until setCaptureDiagnostics(false); every capture callback reads it when it runs.
bool g_captureDiagnostics = true;
} // namespace

void setCaptureDiagnostics(bool on)
{
    g_captureDiagnostics = on;
}

CustomRenderer::CustomRenderer(osg::Camera* camera) : osgViewer::Renderer(camera)
{}

// When the graphics thread does not cull, nothing runs here; m_cullOnly chooses between culling
// alone and culling with drawing, and renderModelThumbnail clears it just before its one captured
// draw.
void CustomRenderer::operator()(osg::GraphicsContext* /*context*/)
{
    if (!_graphicsThreadDoesCull)
        return;
    if (m_cullOnly)
        cull();
    else
        cull_draw();
}

// The cull half of cull_draw for the first scene view, with nothing drawn; skipped when there is
// no scene view or the renderer is done.
void CustomRenderer::cull()
{
    osgUtil::SceneView* sceneView = _sceneView[0].get();
    if (!sceneView || _done)
        return;
    updateSceneView(sceneView);
    if (auto* view = dynamic_cast<osgViewer::View*>(_camera->getView()))
        sceneView->setFusionDistance(view->getFusionDistanceMode(), view->getFusionDistanceValue());
    sceneView->inheritCullSettings(*(sceneView->getCamera()));
    sceneView->cull();
}

WindowCaptureCallback::WindowCaptureCallback(GLenum readBuffer, const std::string& fileName)
    : m_readBuffer(readBuffer), m_fileName(fileName), m_image(new osg::Image)
{}

// Runs after the camera has drawn. Under the mutex it reads the context's whole size into the
// image it holds, as RGBA when the context has alpha and RGB otherwise, then writes that image
// when a file name was given.
void WindowCaptureCallback::operator()(osg::RenderInfo& renderInfo) const
{
#if !defined(OSG_GLES1_AVAILABLE) && !defined(OSG_GLES2_AVAILABLE)
    // GLES has no glReadBuffer; there the default buffer is read.
    glReadBuffer(m_readBuffer);
#endif
    OpenThreads::ScopedLock<OpenThreads::Mutex> lock(m_mutex);
    osg::GraphicsContext* gc = renderInfo.getState()->getGraphicsContext();
    if (gc && gc->getTraits()) {
        const osg::GraphicsContext::Traits* traits = gc->getTraits();
        const GLenum format = traits->alpha ? GL_RGBA : GL_RGB;
        const int width = traits->width, height = traits->height;
        if (g_captureDiagnostics)
            std::cout << "Capture: size=" << width << "x" << height
                      << ", format=" << (format == GL_RGBA ? "GL_RGBA" : "GL_RGB") << std::endl;
        m_image->readPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE);
    }
    if (!m_fileName.empty()) {
        if (g_captureDiagnostics)
            std::cout << "Writing to: " << m_fileName << std::endl;
        osgDB::writeImageFile(*m_image, m_fileName, osgDB::Registry::instance()->getOptions());
    }
}

// Returns UnreadableModel before any context exists when the model cannot be read or its bound is
// invalid, zero or not finite; returns NoGraphics when neither a pbuffer nor a window context can
// be made, or the viewer fails to realise.
ThumbnailRenderer::Result renderModelThumbnail(const std::string& modelPath, const std::string& imagePath)
{
    // Read the model first: without one there is nothing to draw and no context is needed.
    quorvane::registerAssimpReader();
    osg::ref_ptr<osg::Node> model = osgDB::readRefNodeFile(modelPath, osgDB::Registry::instance()->getOptions());
    if (!model)
        return ThumbnailRenderer::Result::UnreadableModel;
    prepareForLighting(*model); // shaded as it is in the view
    const osg::BoundingSphere bs = model->getBound();
    // An empty model has no size to fit into the picture.
    if (!bs.valid() || !(bs.radius() > 0.0f) || !std::isfinite(bs.radius()))
        return ThumbnailRenderer::Result::UnreadableModel;

    osg::ref_ptr<osgViewer::Viewer> viewer = new osgViewer::Viewer;
    osg::ref_ptr<osg::GraphicsContext::Traits> traits =
        new osg::GraphicsContext::Traits(osg::DisplaySettings::instance().get());
    // The context goes on the display and screen named by the environment, falling back to the
    // default screen.
    traits->readDISPLAY();
    traits->setUndefinedScreenDetailsToDefaultScreen();
    traits->width = 256;
    traits->height = 256;
    traits->pbuffer = true;
    osg::ref_ptr<osg::GraphicsContext> gc = osg::GraphicsContext::createGraphicsContext(traits.get());
    if (!gc) {
        traits->pbuffer = false;
        gc = osg::GraphicsContext::createGraphicsContext(traits.get());
        if (!gc)
            return ThumbnailRenderer::Result::NoGraphics;
    }

    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    // The view's lighting (its headlight) lives in its first camera's state: the new camera takes
    // it over, or every model would be drawn unlit.
    camera->setStateSet(viewer->getCamera()->getOrCreateStateSet());
    camera->setGraphicsContext(gc.get());
    camera->setClearColor({0.0f, 1.0f, 0.0f, 1.0f});
    camera->setViewport(new osg::Viewport(0, 0, 256, 256));
    camera->setProjectionMatrixAsPerspective(45.0, 1.0, 1.0, 10000.0);
    // Drawing and reading the same buffer lets the capture read exactly what was drawn.
    const GLenum buffer = traits->doubleBuffer ? GL_BACK : GL_FRONT;
    camera->setDrawBuffer(buffer);
    camera->setReadBuffer(buffer);
    viewer->setCamera(camera.get());

    // Every model ends with the same radius, 10 / 1.1518735885620117, about 8.68: for radius 5, s
    // = 2 / 1.1519 ≈ 1.736, and 5 × 1.736 ≈ 8.68.
    const double s = (10.0 / bs.radius()) / 1.1518735885620117;
    osg::ref_ptr<osg::MatrixTransform> scale = new osg::MatrixTransform(osg::Matrix::scale(s, s, s));
    // The fit scales the normals too: without renormalising, small models came out nearly black and
    // large ones washed out.
    scale->getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    // The translate sits under the scale, so the sphere's centre is moved to the origin first and
    // then scaled about it.
    osg::ref_ptr<osg::MatrixTransform> centre = new osg::MatrixTransform(osg::Matrix::translate(-bs.center()));
    centre->addChild(model);
    scale->addChild(centre);

    // The eye is at (10, -10, 10), looking along the diagonal toward the origin with z up, about
    // 17.3 units from the fitted model's centre.
    camera->setViewMatrixAsLookAt({10.0, -10.0, 10.0}, {9.0, -9.0, 9.0}, {0.0, 0.0, 1.0});
    viewer->getDatabasePager()->setDoPreCompile(false);
    osg::ref_ptr<CustomRenderer> renderer = new CustomRenderer(camera.get());
    camera->setRenderer(renderer.get());
    // With a single thread, frame(), the traversals and the callback all run here, in call order,
    // with the one context.
    viewer->setThreadingModel(osgViewer::Viewer::SingleThreaded);
    viewer->setSceneData(scale.get());
    viewer->realize();
    if (!viewer->isRealized())
        return ThumbnailRenderer::Result::NoGraphics;
    viewer->frame();

    // Let paged data arrive, culling only; a bounded wait keeps a broken pager from hanging us.
    for (int i = 0; i < 1000 && !viewer->done() && viewer->getDatabasePager()->getRequestsInProgress(); ++i) {
        viewer->updateTraversal();
        viewer->renderingTraversals();
    }

    // Only this traversal draws and captures; the callback is removed afterwards so no later frame
    // writes the file again.
    renderer->setCullOnly(false);
    camera->setFinalDrawCallback(new WindowCaptureCallback(buffer, imagePath));
    viewer->renderingTraversals();
    camera->setFinalDrawCallback(nullptr);
    return ThumbnailRenderer::Result::Written;
}

ThumbnailRenderer::Result OffscreenThumbnailRenderer::renderModel(const QString& modelPath, const QString& imagePath)
{
    // encodeName gives the local 8-bit form of the path that the std::string interfaces expect.
    return renderModelThumbnail(QFile::encodeName(modelPath).toStdString(), QFile::encodeName(imagePath).toStdString());
}

// Returns a null QImage when the file cannot be opened, the first read fails, or the frame is not
// 8-bit three-channel.
QImage OffscreenThumbnailRenderer::firstVideoFrame(const QString& videoPath)
{
    // FFmpeg only: the image-sequence reader would take a "%" in the name as a pattern.
    cv::VideoCapture capture(QFile::encodeName(videoPath).toStdString(), cv::CAP_FFMPEG);
    if (!capture.isOpened())
        return QImage();
    cv::Mat bgr, rgb;
    if (!capture.read(bgr) || bgr.empty() || bgr.type() != CV_8UC3)
        return QImage();
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    // The QImage only wraps rgb's buffer; copy() gives the result pixels of its own before rgb is
    // freed.
    return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
}

// Function-local statics give one renderer and one converter for the program's lifetime, shared by
// every model passed here, which keeps plain pointers to them.
void attachImportServices(Model_v0_0& model)
{
    static OffscreenThumbnailRenderer renderer;
    static AssimpModelConverter converter;
    model.thumbnailRenderer = &renderer;
    model.converter = &converter;
}

} // namespace quorvane
