#include "platform/AppServices.h"
#include <QString>
#include "moc_OwnLayer.cpp"
