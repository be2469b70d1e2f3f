// The windmill: a glTF 2.0 file with its buffer embedded, y up as glTF has it, facing +z. Two nodes: the
// tower with its roof and door, and the sails, which one animation turns about their hub.
#include "DemoContent.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVector3D>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

// One primitive: flat-shaded triangles of one material.
struct Part
{
    // material is the index of this part's entry in the glTF materials array; writeWindmill's enum
    // lists the materials in the order of that array.
    explicit Part(int m) : material(m) {}

    int material;
    // Parallel lists: positions[i] and normals[i] describe vertex i, and indices holds three
    // entries per triangle into them.
    std::vector<QVector3D> positions;
    std::vector<QVector3D> normals;
    std::vector<quint16> indices;

    // A flat quad, corners counter-clockwise seen from the side it faces.
    void quad(const QVector3D& a, const QVector3D& b, const QVector3D& c, const QVector3D& d)
    {
        // QVector3D::normal gives the unit cross product of (b - a) and (c - a), so
        // counter-clockwise corners yield the outward normal; each corner gets its own copy of it,
        // which makes the shading flat.
        const QVector3D n = QVector3D::normal(a, b, c);
        // Indices are 16-bit, so a part must stay below 65536 vertices; base is the number of the
        // first vertex added here.
        const auto base = quint16(positions.size());
        for (const QVector3D& p : {a, b, c, d}) {
            positions.push_back(p);
            normals.push_back(n);
        }
        // Two triangles, a-b-c and a-c-d, both wound like the quad, so both keep its facing.
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(quint16(base + i));
    }

    // Like quad, but one triangle whose three corners share its face normal.
    void triangle(const QVector3D& a, const QVector3D& b, const QVector3D& c)
    {
        const QVector3D n = QVector3D::normal(a, b, c);
        const auto base = quint16(positions.size());
        for (const QVector3D& p : {a, b, c}) {
            positions.push_back(p);
            normals.push_back(n);
        }
        for (int i : {0, 1, 2})
            indices.push_back(quint16(base + i));
    }

    // A box between two corners.
    void box(const QVector3D& lo, const QVector3D& hi)
    {
        // Faces in the order +z, -z, +x, -x, +y, -y, each wound to face outwards; the winding
        // holds only when lo is below hi on every axis, as in the hub's box.
        const float x0 = lo.x(), y0 = lo.y(), z0 = lo.z(), x1 = hi.x(), y1 = hi.y(), z1 = hi.z();
        quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
        quad({x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0});
        quad({x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1});
        quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0});
        quad({x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0});
        quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
    }
};

// A square frustum about the y axis from half-width w0 at y0 to w1 at y1, without its ends.
void frustum(Part& part, float y0, float w0, float y1, float w1)
{
    for (int side = 0; side < 4; ++side) {
        // Corners lie at angles pi/4 + k pi/2 on a circle of radius w times the square root of
        // two, which puts them at plus or minus w on x and z; side 0 runs from (w, y, w) to (w, y,
        // -w), the +x face.
        const float a0 = kPi / 4 + side * kPi / 2, a1 = a0 + kPi / 2;
        const float r0 = w0 * std::sqrt(2.0f), r1 = w1 * std::sqrt(2.0f);
        const QVector3D p0(r0 * std::sin(a0), y0, r0 * std::cos(a0)), p1(r0 * std::sin(a1), y0, r0 * std::cos(a1));
        const QVector3D q0(r1 * std::sin(a0), y1, r1 * std::cos(a0)), q1(r1 * std::sin(a1), y1, r1 * std::cos(a1));
        // Bottom edge p0-p1, then top edge q1-q0, keeps the winding outward; when w1 is below w0
        // the normal tilts upwards with the lean.
        part.quad(p0, p1, q1, q0);
    }
}

// Four triangles from a base square of half-width w at y0, laid out as in frustum, up to an apex
// at height apex; no base face is made.
void pyramid(Part& part, float y0, float w, float apex)
{
    const float r = w * std::sqrt(2.0f);
    const QVector3D top(0, apex, 0);
    for (int side = 0; side < 4; ++side) {
        const float a0 = kPi / 4 + side * kPi / 2, a1 = a0 + kPi / 2;
        part.triangle({r * std::sin(a0), y0, r * std::cos(a0)}, {r * std::sin(a1), y0, r * std::cos(a1)}, top);
    }
}

// Accessors and buffer views over one growing buffer, as glTF wants them.
class Buffer
{
public:
    // Appends bytes as a new buffer view with one accessor over it and returns the accessor's
    // index, so view n is always described by accessor n; a target of 0 leaves the view without
    // one.
    int add(const QByteArray& bytes, const QString& type, int componentType, int count, int target,
            const QJsonArray& min = {}, const QJsonArray& max = {})
    {
        // Zero padding to a multiple of four, so each view's byteOffset suits four-byte floats
        // even after index data, two bytes per entry, ends off that boundary.
        while (m_data.size() % 4)
            m_data.append('\0');
        QJsonObject view{{"buffer", 0}, {"byteOffset", int(m_data.size())}, {"byteLength", int(bytes.size())}};
        if (target)
            view.insert("target", target);
        m_data.append(bytes);
        m_views.append(view);
        QJsonObject accessor{{"bufferView", int(m_views.size() - 1)},
                             {"componentType", componentType},
                             {"count", count},
                             {"type", type}};
        if (!min.isEmpty())
            accessor.insert("min", min);
        if (!max.isEmpty())
            accessor.insert("max", max);
        m_accessors.append(accessor);
        return int(m_accessors.size() - 1);
    }

    // Writes each vector as three floats and returns the accessor; glTF requires min and max on
    // POSITION accessors, so bounds is true for positions and false for normals.
    int vectors(const std::vector<QVector3D>& v, bool bounds)
    {
        QByteArray bytes;
        QVector3D lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
        for (const QVector3D& p : v) {
            for (int i = 0; i < 3; ++i) {
                const float f = p[i];
                bytes.append(reinterpret_cast<const char*>(&f), sizeof f);
                lo[i] = std::min(lo[i], f);
                hi[i] = std::max(hi[i], f);
            }
        }
        const QJsonArray min{lo.x(), lo.y(), lo.z()}, max{hi.x(), hi.y(), hi.z()};
        return add(bytes, "VEC3", kFloat, int(v.size()), kArrayBuffer, bounds ? min : QJsonArray(),
                   bounds ? max : QJsonArray());
    }

    // Adds three accessors in the order positions, normals, indices, and returns the primitive
    // that names them and the part's material.
    QJsonObject primitive(const Part& part)
    {
        QByteArray idx(reinterpret_cast<const char*>(part.indices.data()),
                       qsizetype(part.indices.size() * sizeof(quint16)));
        const int position = vectors(part.positions, true);
        const int normal = vectors(part.normals, false);
        const int indices = add(idx, "SCALAR", kUnsignedShort, int(part.indices.size()), kElementArrayBuffer);
        return {{"attributes", QJsonObject{{"POSITION", position}, {"NORMAL", normal}}},
                {"indices", indices},
                {"material", part.material}};
    }

    // Copies of the accumulated state; data() should be read after the last add, since the
    // buffer's byteLength is taken from it.
    QJsonArray views() const { return m_views; }
    QJsonArray accessors() const { return m_accessors; }
    QByteArray data() const { return m_data; }

    // glTF's codes for FLOAT and UNSIGNED_SHORT components and for the ARRAY_BUFFER and
    // ELEMENT_ARRAY_BUFFER targets.
    static constexpr int kFloat = 5126;
    static constexpr int kUnsignedShort = 5123;
    static constexpr int kArrayBuffer = 34962;
    static constexpr int kElementArrayBuffer = 34963;

private:
    QByteArray m_data;
    QJsonArray m_views;
    QJsonArray m_accessors;
};

// A non-metallic material with an opaque base colour (alpha 1) and the given roughness.
QJsonObject material(const QString& name, float r, float g, float b, float roughness)
{
    return {{"name", name},
            {"pbrMetallicRoughness", QJsonObject{{"baseColorFactor", QJsonArray{r, g, b, 1.0}},
                                                 {"metallicFactor", 0.0},
                                                 {"roughnessFactor", roughness}}}};
}

} // namespace

namespace demo {

bool writeWindmill(const QString& dir)
{
    // These numbers index the materials array written below, so its order (encalado, tejado, lona,
    // madera) must match.
    enum { Plaster, Roof, Sailcloth, Wood };

    Part tower(Plaster), roof(Roof), door(Wood);
    // The tower narrows from half-width 28 at the ground to 17 at height 110; the roof starts at
    // 108, two units lower, so no gap shows between them.
    frustum(tower, 0, 28, 110, 17);
    pyramid(roof, 108, 22, 142);
    // The door, a hair in front of the tower's front face (which leans back as it rises).
    const float lean = (28.0f - 17.0f) / 110.0f;
    // lean is 11 / 110 = 0.1 inward per unit of height: at y = 26 the tower face is at 28 - 2.6 =
    // 25.4 and the door's top edge at 28.4 - 2.6 = 25.8, so it stays 0.4 in front all the way up.
    door.quad({-8, 0, 28.4f}, {8, 0, 28.4f}, {8, 26, 28.4f - 26 * lean}, {-8, 26, 28.4f - 26 * lean});

    // Four sails round the hub, in the rotor's own frame (the hub at its origin, turning about z).
    Part sails(Sailcloth), hub(Wood);
    // The hub spans z from -4 to 8; with the rotor node at z = 21 its back lands at 17, just
    // inside the tower's front face, which at y = 100 lies at 28 - 10 = 18.
    hub.box({-6, -6, -4}, {6, 6, 8});
    for (int k = 0; k < 4; ++k) {
        const float a = k * kPi / 2;
        // along points out from the hub along sail k and across is along turned a quarter turn
        // counter-clockwise; their cross product is +z, which is why the quads at z = 3 face
        // forward.
        const QVector3D along(std::cos(a), std::sin(a), 0), across(-std::sin(a), std::cos(a), 0);
        const QVector3D inner = along * 8, outer = along * 72;
        const QVector3D lo = inner - across * 2, hi = outer - across * 2;
        // The spar, then the cloth on one side of it: each a front face (+z) and a back face (-z).
        const QVector3D z0(0, 0, 1), z1(0, 0, 3);
        // The spar runs from radius 8 to 72 and is 4 wide; it goes into the hub part so that it
        // takes the wood material.
        hub.quad(lo + z1, hi + z1, hi + across * 4 + z1, lo + across * 4 + z1);
        hub.quad(lo + z0, lo + across * 4 + z0, hi + across * 4 + z0, hi + z0);
        const QVector3D c0 = along * 20 + across * 2, c1 = along * 70 + across * 2;
        // The cloth spans radius 20 to 70 and 16 across from the spar's edge; its back face at z =
        // 1 has reversed winding and lies two units behind the front, so the faces never share a
        // plane.
        sails.quad(c0 + z1, c1 + z1, c1 + across * 16 + z1, c0 + across * 16 + z1);
        sails.quad(c0 + z0, c0 + across * 16 + z0, c1 + across * 16 + z0, c1 + z0);
    }

    // Primitives are added tower, roof, door, sails, hub, so their fifteen accessors come before
    // the animation's two.
    Buffer buffer;
    const QJsonObject towerMesh{
        {"name", "torre"},
        {"primitives", QJsonArray{buffer.primitive(tower), buffer.primitive(roof), buffer.primitive(door)}}};
    const QJsonObject sailMesh{{"name", "aspas"},
                               {"primitives", QJsonArray{buffer.primitive(sails), buffer.primitive(hub)}}};

    // One turn in four seconds, a key every eighth of a turn so that interpolation keeps to the circle.
    QByteArray times, turns;
    constexpr int kKeys = 9;
    // Nine keys every half second from 0 to 4 s; each key's half angle drops by pi/8, a further 45
    // degrees of turn, and key 8, with half angle -pi, is (0, 0, 0, -1), the pose of key 0 with
    // the sign carried on so that neighbouring keys stay close.
    for (int k = 0; k < kKeys; ++k) {
        const float t = 4.0f * k / (kKeys - 1);
        const float half = -kPi * k / (kKeys - 1); // clockwise seen from the front
        // glTF stores a rotation quaternion as (x, y, z, w); this one turns by twice half about z.
        const float q[4] = {0.0f, 0.0f, std::sin(half), std::cos(half)};
        times.append(reinterpret_cast<const char*>(&t), sizeof t);
        turns.append(reinterpret_cast<const char*>(q), sizeof q);
    }
    // glTF requires min and max on an animation sampler's input accessor, here 0 and 4 seconds; a
    // target of 0 leaves both animation views without a buffer target.
    const int input = buffer.add(times, "SCALAR", Buffer::kFloat, kKeys, 0, QJsonArray{0.0}, QJsonArray{4.0});
    const int output = buffer.add(turns, "VEC4", Buffer::kFloat, kKeys, 0);

    // Taken after the last add, so the embedded buffer and its byteLength cover every view.
    const QByteArray data = buffer.data();
    const QJsonObject gltf{
        {"asset", QJsonObject{{"version", "2.0"}, {"generator", "Quorvane demo content"}}},
        {"scene", 0},
        {"scenes", QJsonArray{QJsonObject{{"name", "molino"}, {"nodes", QJsonArray{0}}}}},
        {"nodes", QJsonArray{QJsonObject{{"name", "molino"}, {"children", QJsonArray{1, 2}}},
                             QJsonObject{{"name", "torre"}, {"mesh", 0}},
                             QJsonObject{{"name", "rotor"},
                                         {"mesh", 1},
                                         {"translation", QJsonArray{0.0, 100.0, 21.0}},
                                         {"rotation", QJsonArray{0.0, 0.0, 0.0, 1.0}}}}},
        {"meshes", QJsonArray{towerMesh, sailMesh}},
        {"materials",
         QJsonArray{material("encalado", 0.93f, 0.89f, 0.80f, 0.9f), material("tejado", 0.70f, 0.16f, 0.12f, 0.7f),
                    material("lona", 0.97f, 0.96f, 0.92f, 0.9f), material("madera", 0.42f, 0.26f, 0.14f, 0.8f)}},
        {"animations",
         QJsonArray{QJsonObject{
             {"name", "aspas"},
             {"channels",
              QJsonArray{QJsonObject{{"sampler", 0}, {"target", QJsonObject{{"node", 2}, {"path", "rotation"}}}}}},
             {"samplers",
              QJsonArray{QJsonObject{{"input", input}, {"output", output}, {"interpolation", "LINEAR"}}}}}}},
        {"buffers", QJsonArray{QJsonObject{
                        {"byteLength", int(data.size())},
                        {"uri", QString::fromLatin1("data:application/octet-stream;base64," + data.toBase64())}}}},
        {"bufferViews", buffer.views()},
        {"accessors", buffer.accessors()},
    };
    QFile file(dir + QStringLiteral("/molino.gltf"));
    const QByteArray json = QJsonDocument(gltf).toJson(QJsonDocument::Indented);
    // Success only when the file opens and every byte of the JSON is written.
    return file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
}

} // namespace demo
