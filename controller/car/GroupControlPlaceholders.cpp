// Plain operations of GroupControl that other parts call before its own behaviour is built:
// neutral answers, replaced when the class is built.
#include "controller/car/GroupControl.h"
