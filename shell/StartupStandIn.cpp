/*
 * Starts the online configuration request on the shared data source.
 */
#include "shell/StartupStandIn.h"

#include "game/records/DataSource.h"

void runStartupStandIn() {
    DataSource::getInstance()->requestOnlineConfig();
}
