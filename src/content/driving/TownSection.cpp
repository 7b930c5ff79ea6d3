#include "content/driving/DrivingParts.h"

namespace content::driving {

void BuildTown(DrivingParts& /*parts*/) {}

} // namespace content::driving
