#pragma once
// Image effects on the finished screen: what the player sees, every camera and the
// overlay interface, after the frame is drawn and before it is presented. Each effect
// registered here gets a copy of the screen as its source (OnRenderImage with a null
// destination) and writes the screen through Graphics::Blit; the screen as shown in
// the previous frame is there as a texture too. Effects run in the order they were
// added; one that writes nothing leaves the screen as it was.
//
// The stage costs nothing while no effect is registered; register an effect only while
// it changes the picture. Headless the effects are called the same way, with the null
// renderer's textures (no pixels), so their parameters still follow the game.
// Do not put such an effect on a camera's object: the camera's own hook would run it too.
// Main thread only.
#include <memory>
#include <vector>

namespace engine {

class IImageEffect;
class IRenderer;
class RenderTexture;

class ScreenEffectStage {
 public:
  // Adding an effect already added, or removing one that is not, does nothing.
  static void Add(IImageEffect* effect);
  static void Remove(IImageEffect* effect);
  static bool Contains(const IImageEffect* effect);
  static bool Active();

  // The screen as presented in the previous frame, at the screen's size. On the first
  // frame of a run of the stage (after a frame without effects, or at a new screen
  // size) it holds that frame's own image. None before the stage first ran.
  static std::shared_ptr<RenderTexture> PreviousFrame();

  // True while the stage calls an effect: the screen then holds the effect's source, so
  // an effect may draw only what it changes.
  static bool Running();

  // The render system, with the frame drawn and not yet presented.
  static void Run(IRenderer& renderer);
  // Forgets every effect and texture (engine reset).
  static void Clear();
};

}  // namespace engine
