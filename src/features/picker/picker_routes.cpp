/*
 * Supplies the one route that opens the batch picker: a path carrying the test's id, the page to
 * load, the card type that may be handed along, and the services named for it.
 */
#include "picker_routes.h"

#include "api/live_test_models.h"

namespace PickerRoutes {

QList<Route> entries()
{
    return {
        {.pattern = QStringLiteral("/start/:testId"),
             .name = QStringLiteral("BatchPickerScreen"),
                                    .source = Route::pageOf(QStringLiteral("Picker"), QStringLiteral("BatchPickerScreen.qml")),
                                                            .valueType = QMetaType::fromType<LiveTestCard>(), .fallbackValue = {},
                                                            .services = Route::names({"starts", "router", "session"})}};
}

} // namespace PickerRoutes
