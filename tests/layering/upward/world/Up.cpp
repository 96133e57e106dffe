// The map names a site class: an upward include.
#include "site/gate/PagarKos.h"
