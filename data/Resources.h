#pragma once

// Registers the compiled-in resources (pictures, SQL scripts, reference data). The program and
// every test call it once before they use a resource: the library is static, so nothing would
// register them otherwise.
void InitHrmResources();
