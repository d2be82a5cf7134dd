// The room reverb's per-render settings: built on the stack by the component's Render from its
// parameters for every render call and passed to `LugarEngine::process`.
#pragma once

namespace umbravel {

struct LugarSettings {
  double preDelay = 0.0;     // seconds ("Espera" / 1000)
  double lowCutHz = 60.0;    // high-pass cut-off ("Corta grave")
  double toneHz = 12000.0;   // low-pass cut-off ("Tom")
  double wobble = 0.0;       // 0 to 1 ("Enjoo" / 100)
  double width = 1.0;        // 0 to 2 ("Largura" / 100)
  double mix = 0.3;          // wet share 0 to 1 ("Mix" / 100)
  bool bypass = false;       // the component's bypass switch
};

}  // namespace umbravel
