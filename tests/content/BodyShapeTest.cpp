#include "content/cars/BodyShape.h"

#include "content/cars/CarCatalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace content::cars {
namespace {

TEST(BodyShape, AMeshNameCarriesItsKeyAndMalformedNamesAreNoBody) {
    for (const BodyDetail detail : {BodyDetail::Full, BodyDetail::Lite, BodyDetail::Far}) {
        const BodyKey key{BodyStyle::Estate, BodyPart::Door3, detail, {8.125f, 3.25f, 2.5f, 4.75f}};
        const std::optional<BodyKey> back = ParseBodyMeshName("Car/" + BodyMeshName(key));
        ASSERT_TRUE(back.has_value()) << BodyMeshName(key);
        EXPECT_EQ(back->style, key.style);
        EXPECT_EQ(back->part, key.part);
        EXPECT_EQ(back->detail, key.detail);
        EXPECT_FLOAT_EQ(back->size.wheelbase, key.size.wheelbase);
    }
    for (const char* bad : {
             "body-estate-door3-lite-8x3x2", // a number short
             "body-estate-door3-lite-8x3x2x4x1",
             "body-tank-shell-full-8x3x2x4",
             "body-estate-wing-full-8x3x2x4",
             "body-estate-shell-half-8x3x2x4",
             "body-estate-shell-full-8x3x2xnan",
             "body-estate-shell-full-8x3x-2x4",
             "body-estate-shell-full-4x3x2x8", // wheelbase longer than the car
             "rim-steelie",
         }) {
        EXPECT_FALSE(ParseBodyMeshName(bad).has_value()) << bad;
    }
}

// Every car's wheels turn inside their arches, under a body that stays closed over them, and
// its doors and lids hang where they belong.
TEST(BodyShape, EveryCarsArchesClearItsWheelsAndItsDoorsHangOnTheirSide) {
    for (const CarModel& model : Cars()) {
        SCOPED_TRACE(std::string(model.name));
        const BodyShape shape = ShapeOf(model);
        for (const float axle : {shape.frontAxle(), shape.rearAxle()}) {
            for (const float dz : {-0.45f, -0.3f, 0.0f, 0.3f, 0.45f}) {
                const BodySection s = shape.At(axle + dz);
                // The tyre's outline at this z, 0.5 round the axle at y = 0.5.
                const float tyreTop = 0.5f + std::sqrt(0.25f - dz * dz);
                EXPECT_GT(s.bottom, tyreTop + 0.05f) << "dz " << dz;
                EXPECT_GT(s.top, s.bottom + 0.1f) << "dz " << dz;
            }
        }
        EXPECT_LT(shape.glassRear(), shape.glassFront());
        ASSERT_TRUE(shape.Hinge(BodyPart::Door1).has_value());
        ASSERT_TRUE(shape.Hinge(BodyPart::Door2).has_value());
        EXPECT_LT(shape.Hinge(BodyPart::Door1)->position.x, 0.0f) << "door 1 is on the left";
        EXPECT_GT(shape.Hinge(BodyPart::Door2)->position.x, 0.0f);
        EXPECT_EQ(shape.Hinge(BodyPart::Door3).has_value(), shape.sideDoors() == 4);
        // The front door starts behind the front arch.
        EXPECT_LT(shape.Hinge(BodyPart::Door1)->zFrom, shape.frontAxle() - BodyShape::kArchRadius);
        // The bonnet is hinged at the windscreen, in the front half of the car.
        EXPECT_GT(shape.Hinge(BodyPart::Bonnet)->position.z, 0.0f);
        EXPECT_LT(shape.Hinge(BodyPart::Bonnet)->position.z, shape.glassFront());
    }
}

} // namespace
} // namespace content::cars
