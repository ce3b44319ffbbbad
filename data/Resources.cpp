/*
 * Registers the compiled-in resource bundles once, and registers the optional bundles only when
 * the build defines their macro.
 */
#include "data/Resources.h"

#include <QtGlobal>

static void initAll()
{
    Q_INIT_RESOURCE(sql);
#ifdef HRM_HAVE_RESOURCES_QRC
    Q_INIT_RESOURCE(resources);
#endif
#ifdef HRM_HAVE_REFDATA_QRC
    Q_INIT_RESOURCE(refdata);
#endif
}

void InitHrmResources()
{
    static bool done = false;
    if (!done) {
        done = true;
        initAll();
    }
}
