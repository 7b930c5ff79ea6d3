#include "content/driving/DrivingParts.h"

namespace content::driving {

void BuildPass(DrivingParts& /*parts*/, bool /*winter*/) {}

} // namespace content::driving
