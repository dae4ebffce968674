#include "renderer_choice.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <future>
#include <iterator>

RendererChoice chooseRenderer(const RendererInputs &inputs)
{
    if (inputs.environmentDecides)
        return {.software = false, .reason = QStringLiteral("left to Qt's environment variables")};
    if (inputs.option && *inputs.option != RendererPreference::Automatic) {
        return {.software = *inputs.option == RendererPreference::Software,
                .reason = QStringLiteral("--renderer %1").arg(rendererPreferenceName(*inputs.option))};
    }
    if (inputs.setting != RendererPreference::Automatic) {
        return {.software = inputs.setting == RendererPreference::Software,
                .reason = QStringLiteral("the renderer setting, %1").arg(rendererPreferenceName(inputs.setting))};
    }
    const QString adapter = inputs.adapterName ? inputs.adapterName() : QString();
    if (isSoftwareRasteriser(adapter))
        return {.software = true, .reason = QStringLiteral("the graphics adapter is a software rasteriser (%1)").arg(adapter)};
    return {.software = false,
            .reason = adapter.isEmpty() ? QStringLiteral("no graphics adapter named")
                                        : QStringLiteral("the graphics adapter is %1").arg(adapter)};
}

bool isSoftwareRasteriser(const QString &adapterName)
{
    static const QString names[]
        = {QStringLiteral("llvmpipe"), QStringLiteral("softpipe"), QStringLiteral("Microsoft Basic Render Driver")};
    return std::any_of(std::begin(names), std::end(names),
                       [&](const QString &name) { return adapterName.contains(name, Qt::CaseInsensitive); });
}

QString openGlRendererName()
{
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return {};
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    const QString result = name ? QString::fromLatin1(name) : QString();
    context.doneCurrent();
    return result;
}

std::function<QString()> askAhead(std::function<QString()> ask)
{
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
