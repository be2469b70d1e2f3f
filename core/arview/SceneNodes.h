// The names and masks of the view's scene-graph nodes. The pick handler finds nodes by them (masks as
// traversal masks, names on the hit's node path), and so do the tests.
#pragma once

#include <osg/Node>

namespace quorvane::nodes {

// Names.
inline constexpr char kRootGroup[] = "rootGroup";
inline constexpr char kBackgroundSwitch[] = "switchBufferPlane";
inline constexpr char kBackgroundPlane[] = "bufferPlane";
inline constexpr char kBackgroundPlaneMirrored[] = "bufferPlaneInverted";
// A marker slot, from its root down to the user's own transforms.
inline constexpr char kDraggerRoot[] = "draggerRoot";
inline constexpr char kRootTra[] = "rootTra";
inline constexpr char kMtxTra[] = "mtxTra";
inline constexpr char kRootRot[] = "rootRot";
inline constexpr char kMtxRot[] = "mtxRot";
inline constexpr char kMtxExtRot[] = "mtxExtRot";
inline constexpr char kMtxExtSca[] = "mtxExtSca";
inline constexpr char kMtxExtTra[] = "mtxExtTra";
inline constexpr char kLabel[] = "cartelTexto";

// Masks.
inline constexpr osg::Node::NodeMask kHidden = 0;
inline constexpr osg::Node::NodeMask kShown = 0xFFFFFFFF;
inline constexpr osg::Node::NodeMask kPickCursorMask = 2; // the 3D cursor's sphere: never hit by its own pick
inline constexpr osg::Node::NodeMask kLabelMask = 4;
inline constexpr osg::Node::NodeMask kContentMask = 8;
inline constexpr osg::Node::NodeMask kBackgroundMask = 0x10;

} // namespace quorvane::nodes
