#pragma once

namespace kit::vehicle {

/// Grip of one tyre. Slip ratio is (ω·r − v_x) / |v_x|, slip angle the angle between the
/// wheel's heading and its contact patch's velocity (radians).
struct TyreSetup {
    /// Peak friction coefficient along the wheel (braking, driving) at the nominal load.
    float longitudinalGrip = 1.4f;
    /// Peak friction coefficient across the wheel (cornering) at the nominal load.
    float lateralGrip = 1.25f;
    /// Slip ratio at which the longitudinal force peaks.
    float peakSlipRatio = 0.1f;
    /// Slip angle in radians at which the lateral force peaks (7 degrees).
    float peakSlipAngle = 0.122f;
    /// Shape factors of the curve: C sets how much is left far past the peak (1.45 keeps
    /// about 76 % of the peak when a wheel locks), E how round the peak is.
    float longitudinalShape = 1.45f;
    float lateralShape = 1.35f;
    float curvature = 0.3f;
    /// Relative loss of the friction coefficient per unit of load above the nominal one:
    /// μ(Fz) = μ · (1 − sensitivity · (Fz / Fz0 − 1)), kept within [0.5, 1.25] · μ.
    float loadSensitivity = 0.08f;
    /// Nominal load Fz0 in newtons; 0 means the wheel's static load.
    float nominalLoad = 0.0f;
    /// Multiplies both friction coefficients (winter tyres, wet road); the road's own
    /// friction multiplies it again.
    float gripScale = 1.0f;
    /// How the tyre answers a road that grips less than dry asphalt: the road's grip share g < 1
    /// scales μ by g^exponent. 1 follows the road as it is (a winter tyre on snow); summer
    /// tyres take about 2, since snow robs them of far more than it robs a winter tread.
    float slipperyRoadExponent = 1.0f;
};

/// A tyre force pair in newtons: along the wheel (positive forward) and across it (positive to
/// the wheel's right).
struct TyreForce {
    float longitudinal = 0.0f;
    float lateral = 0.0f;
};

/// The tyre's force curve: a Pacejka-style "magic formula"
///   F = D · sin(C · atan(B·s − E·(B·s − atan(B·s))))
/// evaluated on the combined slip s = |(σ / σ_peak, α / α_peak)|, so that the two directions
/// share one friction ellipse: a locked or spinning wheel has little left for cornering, which
/// is what lets the rear step out into a drift. B is solved so that each curve peaks exactly at
/// s = 1, the ideal slip the assists aim for. Up to the peak the force points along
/// (σ / σ_peak, α / α_peak); from there to s = 2 it turns toward the patch's sliding velocity
/// (σ, tan α), which a fully sliding patch pushes against, so that a drifting wheel that spins a
/// little keeps the side grip its slide angle leaves it.
class TyreModel {
public:
    TyreModel();
    explicit TyreModel(const TyreSetup& setup);

    const TyreSetup& setup() const { return setup_; }

    /// The friction coefficient scale for a load (1 at the nominal load).
    float LoadFactor(float load) const;

    /// Force for slip ratio `slipRatio`, slip angle `slipAngle` (radians) and normal load
    /// `load` (newtons) on a road of friction scale `surfaceGrip`. The force opposes the slip:
    /// the longitudinal part has the sign of the slip ratio, the lateral part that of the slip
    /// angle.
    TyreForce Evaluate(float slipRatio, float slipAngle, float load,
                       float surfaceGrip = 1.0f) const;

    /// The normalised curve (peak 1 at combined slip 1) along and across the wheel.
    float LongitudinalCurve(float combinedSlip) const;
    float LateralCurve(float combinedSlip) const;

private:
    struct Curve {
        float b = 1.0f;
        float c = 1.5f;
        float e = 0.0f;
        float Evaluate(float s) const;
    };
    static Curve MakeCurve(float shape, float curvature);

    TyreSetup setup_;
    Curve longitudinal_;
    Curve lateral_;
};

} // namespace kit::vehicle
