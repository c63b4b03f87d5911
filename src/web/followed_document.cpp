#include "web/followed_document.h"
