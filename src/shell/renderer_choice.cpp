/*
 * Decides whether Qt Quick draws in software, from the environment, the option, the setting and
 * last the adapter's name. That name can be slow to get, so the ask-ahead functions put the
 * question to another thread at once and return a function that waits for the answer, which
 * chooseRenderer calls only for an automatic choice. The choice must be applied before the first
 * QQuickWindow is made, as Qt requires of setGraphicsApi.
 */
#include "renderer_choice.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSurfaceFormat>

#include <algorithm>
#include <future>
#include <iterator>
#include <memory>

RendererChoice chooseRenderer(const RendererInputs &inputs)
{
    if (inputs.environmentDecides)
        return {.software = false, .reason = QStringLiteral("left to Qt's environment variables")};
    // The option, "auto" included, holds for this start over whatever the setting says.
    const RendererPreference preference = inputs.option.value_or(inputs.setting);
    // With "auto" as the option and Software as the setting, the preference is Automatic and the
    // adapter decides; without the option, Software is settled here.
    if (preference != RendererPreference::Automatic) {
        return {.software = preference == RendererPreference::Software,
                .reason = inputs.option ? QStringLiteral("--renderer %1").arg(rendererPreferenceName(preference))
                                        : QStringLiteral("the renderer setting, %1").arg(rendererPreferenceName(preference))};
    }
    // No function, or no name found, leaves this empty; an empty name matches no rasteriser, so
    // drawing stays with the graphics API.
    const QString adapter = inputs.adapterName ? inputs.adapterName() : QString();
    const QString by = inputs.option ? QStringLiteral("--renderer auto: ") : QString();
    if (isSoftwareRasteriser(adapter))
        return {.software = true,
                .reason = by + QStringLiteral("the graphics adapter is a software rasteriser (%1)").arg(adapter)};
    return {.software = false,
            .reason = by
                + (adapter.isEmpty() ? QStringLiteral("no graphics adapter named")
                                     : QStringLiteral("the graphics adapter is %1").arg(adapter))};
}

bool isSoftwareRasteriser(const QString &adapterName)
{
    static const QString names[]
        = {QStringLiteral("llvmpipe"), QStringLiteral("softpipe"), QStringLiteral("Microsoft Basic Render Driver")};
    // A part is enough, since drivers add details around the name, as in "llvmpipe (LLVM ...)".
    return std::any_of(std::begin(names), std::end(names),
                       [&](const QString &name) { return adapterName.contains(name, Qt::CaseInsensitive); });
}

namespace {

// Made where Qt asks: on the GUI thread, since on some platforms (Wayland, GLX without
// pbuffers) it is a hidden window.
std::unique_ptr<QOffscreenSurface> probeSurface()
{
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(QSurfaceFormat::defaultFormat());
    surface->create();
    return surface;
}

// On any thread: the context belongs to the thread that makes it.
QString rendererNameOn(QOffscreenSurface &surface)
{
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return {};
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    // Copied while the context is still current, as the characters belong to the driver.
    const QString result = name ? QString::fromLatin1(name) : QString();
    context.doneCurrent();
    return result;
}

// The surface outlives the question asked on it, and goes on the thread that made it.
struct OpenGlProbe {
    std::unique_ptr<QOffscreenSurface> surface;
    std::shared_future<QString> answer;

    // The worker holds a bare pointer to the surface, so it must finish before the members are
    // destroyed.
    ~OpenGlProbe()
    {
        if (answer.valid())
            answer.wait();
    }
};

} // namespace

QString openGlRendererName()
{
    const std::unique_ptr<QOffscreenSurface> surface = probeSurface();
    return rendererNameOn(*surface);
}

std::function<QString()> askOpenGlAhead()
{
    auto probe = std::make_shared<OpenGlProbe>();
    probe->surface = probeSurface();
    // The worker does not share the probe: were it the last owner, the surface would be destroyed
    // on the wrong thread.
    probe->answer = std::async(std::launch::async, [surface = probe->surface.get()] { return rendererNameOn(*surface); }).share();
    return [probe] { return probe->answer.get(); };
}

std::function<QString()> askAhead(std::function<QString()> ask)
{
    // Shared, because std::function needs a copyable capture and may be called again. Dropping the
    // last copy unasked still waits for the thread.
    std::shared_future<QString> answer = std::async(std::launch::async, std::move(ask)).share();
    return [answer] { return answer.get(); };
}

bool qtEnvironmentChoosesRenderer()
{
    return !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND");
}

void applyRendererChoice(const RendererChoice &choice)
{
    if (choice.software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
