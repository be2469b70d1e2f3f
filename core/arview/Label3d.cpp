/*
 * Builds and maintains one label's scene subgraph: a node whose child 0 is the text transform and
 * whose child 1 is a leader-line geode that is rebuilt whenever the text moves. Setters store
 * distance, angle or content scale. recompute() then works out the text position in the anchor's
 * units, placeText() moves and scales the text transform to that position, and rebuildLine()
 * replaces the line from the text to the anchor. Sizes are kept in millimetres and become content
 * units by dividing by millimetresPerContentUnit of the content scale. Each change of position or
 * scale is therefore followed by placeText and rebuildLine.
 */
#include "Label3d.h"
#include "SceneNodes.h"

#include "LabelFonts.h"
#include "Scene.h"

#include <osg/Geometry>

#include <atomic>
#include <cmath>

namespace quorvane {

namespace {

// Degrees to radians, used by recompute() for the label's angle.
constexpr double kDegToRad = 0.01745329238474369;

// Hands out label identifiers from 1 upward; the atomic counter keeps them distinct even if labels
// are made on several threads.
unsigned int nextLabelId()
{
    static std::atomic<unsigned int> next{1};
    return next++;
}

// The glyphs of every 8-bit character, prepared once so typing never waits for them.
osgText::String warmUpGlyphs()
{
    osgText::String s;
    // Collects the code points from 20 through 255 into one string.
    for (unsigned int c = 20; c <= 255; ++c)
        s.push_back(c);
    return s;
}

} // namespace

// The first text position is the anchor plus the default 50 along x; addLabelAtAnchor later sets
// scale, angle and distance, and each of those recomputes the position.
Label3d::Label3d(MarkerContent* owner, const std::string& utf8, const osg::Vec4& fontColor,
                 const osg::Vec4& backgroundColor, const osg::Vec3& anchor)
    : m_owner(owner), m_id(nextLabelId()), m_anchor(anchor), m_textPosition(anchor + osg::Vec3(m_distance, 0.0f, 0.0f))
{
    m_text = new osgText::Text;
    m_text->setCharacterSize(12.0f);
    m_text->setFontResolution(100, 100);
    m_text->setFont(quorvane::labelFontFor(utf8));
    // Setting the warm-up string first makes the font prepare those glyphs; the real text replaces
    // it at the end of the constructor.
    m_text->setText(warmUpGlyphs());
    m_text->setDataVariance(osg::Object::DYNAMIC);
    m_text->setAxisAlignment(osgText::TextBase::XZ_PLANE);
    m_text->setDrawMode(osgText::Text::TEXT | osgText::Text::FILLEDBOUNDINGBOX);
    // The margin is 0.2 of the size, so the default 12 gives 2.4 around the text; setSize keeps
    // the two in step.
    m_text->setBoundingBoxMargin(0.2f * m_size);
    m_text->setBoundingBoxColor(backgroundColor);
    m_text->setAlignment(osgText::TextBase::CENTER_CENTER);
    m_text->setPosition({0.0f, 0.0f, 0.0f});
    m_text->setColor(fontColor);
    m_text->setText(utf8, osgText::String::ENCODING_UTF8);

    osg::ref_ptr<osg::Billboard> billboard = new osg::Billboard;
    // POINT_ROT_EYE turns the billboard towards the viewer, so the text stays readable from any
    // side.
    billboard->setMode(osg::Billboard::POINT_ROT_EYE);
    billboard->addDrawable(m_text);

    m_textTransform = new osg::PositionAttitudeTransform;
    // A half turn (π radians) about x.
    m_textTransform->setAttitude(osg::Quat(3.1415927f, osg::Vec3(1.0f, 0.0f, 0.0f)));
    m_textTransform->setScale({1.0f, 1.0f, 1.0f});
    m_textTransform->addChild(billboard);

    m_node = new osg::PositionAttitudeTransform;
    m_node->setName(nodes::kLabel);
    m_node->setNodeMask(nodes::kLabelMask);
    // Stores the id on the node, so a picked node can be matched back to its label through
    // MarkerContent::findLabel.
    m_node->setUserValue(idKey(), m_id);
    osg::StateSet* ss = m_node->getOrCreateStateSet();
    ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // With the depth test off, the label is never hidden behind the content; bin 11 draws it after
    // OSG's default opaque (0) and transparent (10) bins.
    ss->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    ss->setRenderBinDetails(11, "RenderBin");
    ss->setRenderBinMode(osg::StateSet::USE_RENDERBIN_DETAILS);
    // The text transform has to be child 0, because line() and rebuildLine() treat child 1 as the
    // leader line.
    m_node->addChild(m_textTransform);

    placeText();
    rebuildLine();
}

Label3d::~Label3d() = default;

osg::Geode* Label3d::line() const
{
    // Child 1 exists once rebuildLine has run, which the constructor already does; otherwise null.
    return m_node->getNumChildren() > 1 ? m_node->getChild(1)->asGeode() : nullptr;
}

std::string Label3d::textUtf8() const
{
    return m_text->getText().createUTF8EncodedString();
}

void Label3d::setText(const std::string& utf8)
{
    // The font is chosen again for each new text, because labelFontFor takes the text as its
    // input.
    m_text->setFont(quorvane::labelFontFor(utf8));
    m_text->setText(utf8, osgText::String::ENCODING_UTF8);
}

void Label3d::setFontColor(const osg::Vec4& c)
{
    m_text->setColor(c);
}

void Label3d::setBackgroundColor(const osg::Vec4& c)
{
    m_text->setBoundingBoxColor(c);
    // The leader line takes its colour from the box, so it is rebuilt to pick up the new colour.
    rebuildLine();
}

void Label3d::setDistance(float distance)
{
    m_distance = distance;
    recompute();
}

void Label3d::setAngle(float degrees)
{
    m_angle = degrees;
    recompute();
}

void Label3d::setSize(float size)
{
    m_size = size;
    m_text->setCharacterSize(size);
    // Position and line are untouched, because the text is centred on its transform.
    m_text->setBoundingBoxMargin(0.2f * size);
}

void Label3d::shiftText(float dx)
{
    // Millimetres become content units: if millimetresPerContentUnit returned 2, a dx of 5 would
    // move the text 2.5 units.
    m_textPosition.x() += static_cast<float>(dx / millimetresPerContentUnit(m_contentScale));
    placeText();
    rebuildLine();
}

void Label3d::setContentScale(float scale)
{
    // The text keeps its place relative to the anchor in millimetres, not in content units.
    const osg::Vec3 offsetMm =
        (m_textPosition - m_anchor) * static_cast<float>(millimetresPerContentUnit(m_contentScale));
    m_contentScale = scale;
    // Example: a 10-unit offset at a factor of 1 is 10 mm; if the new scale gives a factor of 2,
    // the text ends up 5 units from the anchor.
    m_textPosition = m_anchor + offsetMm / static_cast<float>(millimetresPerContentUnit(scale));
    placeText();
    rebuildLine();
}

void Label3d::setMirrored(bool mirrored)
{
    m_text->setAxisAlignment(mirrored ? osgText::TextBase::REVERSED_XZ_PLANE : osgText::TextBase::XZ_PLANE);
}

void Label3d::recompute()
{
    // The text swings in the xz plane through the anchor and keeps the anchor's y: angle 90,
    // distance 50 and a factor of 1 put it at about anchor + (0, 0, 50).
    const double a = m_angle * kDegToRad;
    const double d = m_distance / millimetresPerContentUnit(m_contentScale);
    m_textPosition = osg::Vec3(m_anchor.x() + static_cast<float>(std::cos(a) * d), m_anchor.y(),
                               m_anchor.z() + static_cast<float>(std::sin(a) * d));
    placeText();
    rebuildLine();
}

void Label3d::placeText()
{
    m_textTransform->setPosition(m_textPosition);
    // The text's own units are millimetres: the content's scale above is undone here.
    const float unit = static_cast<float>(1.0 / millimetresPerContentUnit(m_contentScale));
    // The text's millimetre sizes become content units by the same factor that recompute() and
    // shiftText() use for positions.
    m_textTransform->setScale({unit, unit, unit});
}

void Label3d::rebuildLine()
{
    // Drops the previous line, so the node keeps exactly one line at index 1.
    if (m_node->getNumChildren() > 1)
        m_node->removeChild(1, 1);
    osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array;
    v->push_back(m_textPosition);
    v->push_back(m_anchor);
    g->setVertexArray(v);
    osg::ref_ptr<osg::Vec4Array> colour = new osg::Vec4Array;
    colour->push_back(m_text->getBoundingBoxColor());
    // One colour for the single GL_LINES primitive: the box colour.
    g->setColorArray(colour, osg::Array::BIND_PER_PRIMITIVE_SET);
    g->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, 2));
    // With lighting off, the line shows its colour unshaded.
    g->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(g);
    m_node->addChild(geode);
}

} // namespace quorvane
