// Everything of the user-interface layer in one include: geometry, colours, paths, gradients,
// images, drawing contexts, fonts and text, views and controls, layers, the window, the run loop
// and timers, system services, the open panel and the view class registry.
#pragma once

#include "platform/ui/bitmap_context.h"
#include "platform/ui/color.h"
#include "platform/ui/controls.h"
#include "platform/ui/event.h"
#include "platform/ui/font.h"
#include "platform/ui/geometry.h"
#include "platform/ui/gradient.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/layer.h"
#include "platform/ui/open_panel.h"
#include "platform/ui/pasteboard.h"
#include "platform/ui/path.h"
#include "platform/ui/resources.h"
#include "platform/ui/run_loop.h"
#include "platform/ui/text.h"
#include "platform/ui/view.h"
#include "platform/ui/view_registry.h"
#include "platform/ui/window.h"
#include "platform/ui/workspace.h"
