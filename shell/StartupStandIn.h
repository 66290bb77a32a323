#pragma once

// Temporary: the splash screen's start-up work, done here until the splash screen exists and takes
// it over. Loads the saved records (so the bridge knows them) and asks for the online configuration.
void runStartupStandIn();
