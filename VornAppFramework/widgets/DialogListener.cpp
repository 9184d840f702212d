#include "VornAppFramework/widgets/DialogListener.h"
