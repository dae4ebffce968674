#include "picker_routes.h"

#include "api/live_test_models.h"

namespace PickerRoutes {

QList<Route> entries()
{
    return {{QStringLiteral("/start/:testId"),
                            QStringLiteral("BatchPickerScreen"),
                                           Route::pageOf(QStringLiteral("Picker"), QStringLiteral("BatchPickerScreen.qml")),
                                                         QMetaType::fromType<LiveTestCard>(), {}}};
}

} // namespace PickerRoutes
