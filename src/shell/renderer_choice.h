#pragma once

#include "app_export.h"
#include "store/renderer_preference.h"

#include <QString>

#include <functional>
#include <optional>

// Whether Qt Quick draws in software, and why, for the start-up log.
struct RendererChoice {
    bool software = false;
    QString reason;
};

// What decides the renderer, strongest first: the --renderer option ("auto" too), the setting,
// then, both automatic, the graphics adapter: a software rasteriser (Mesa's llvmpipe or
// softpipe, Windows' basic render driver) fills pixels more slowly through a graphics API
// than Qt Quick's software renderer does alone. Qt's own environment variables
// (QT_QUICK_BACKEND, QSG_RHI_BACKEND) leave the choice to Qt.
struct RendererInputs {
    std::optional<RendererPreference> option;
    RendererPreference setting = RendererPreference::Automatic;
    bool environmentDecides = false;
    // The name of the adapter the graphics API would draw with; asked only when needed.
    std::function<QString()> adapterName;
};

QB_APP_EXPORT RendererChoice chooseRenderer(const RendererInputs &inputs);

// Whether an adapter of this name rasterises on the processor.
QB_APP_EXPORT bool isSoftwareRasteriser(const QString &adapterName);

// OpenGL's renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)"), from a context that lives
// only for the question; empty when there is no OpenGL. On the GUI thread.
QB_APP_EXPORT QString openGlRendererName();

// The same, asked ahead so that a slow answer (OpenGL loads its driver to give it) overlaps
// the rest of start-up: the surface is made here, on the GUI thread, the context and the
// question on a thread of their own. The function returned waits for the answer.
QB_APP_EXPORT std::function<QString()> askOpenGlAhead();

// Starts `ask`, which must be safe off the GUI thread, on a thread of its own; the function
// returned waits for the answer.
QB_APP_EXPORT std::function<QString()> askAhead(std::function<QString()> ask);

// Whether Qt's environment variables already choose the renderer.
QB_APP_EXPORT bool qtEnvironmentChoosesRenderer();

// Makes the choice for every window to come; before the first one is made.
QB_APP_EXPORT void applyRendererChoice(const RendererChoice &choice);
