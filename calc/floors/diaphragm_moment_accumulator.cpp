/*
 * Integrates a piecewise linear shear diagram into moments at closely spaced stations, then tilts
 * the curve so that it closes at zero. Callers add the segments in order along the line, run calM2
 * once, and then read stations one after another or the maximum of a segment by its index. The
 * results stay as they are when segments are added or emptied afterwards, so they describe the
 * segments present at the last calM2.
 */
#include "calc/floors/diaphragm_moment_accumulator.h"

#include <cmath>

#include "core/numbers.h"

namespace calc {

namespace {

// The station pitch, 0.02 as a single widened to double.
const double kMomentStationPitch = static_cast<double>(0.02f);
// At a pitch of 0.02 this minimum takes over for lines shorter than 0.6.
constexpr int32_t kMinimumStations = 30;

int16_t MomentSign(double v) {
    return v > 0 ? int16_t{1} : (v < 0 ? int16_t{-1} : int16_t{0});
}

}  // namespace

void yukaQ2M::addQ(double Lng, double sQ, double eQ) {
    lng_.push_back(Lng);
    sQ_.push_back(sQ);
    eQ_.push_back(eQ);
}

void yukaQ2M::initQ() {
    lng_.clear();
    sQ_.clear();
    eQ_.clear();
}

double yukaQ2M::InterpolateShear(double sQ, double eQ, double Lng, double x) {
    return sQ + core::SafeDivideDouble((eQ - sQ) * x, Lng);
}

void yukaQ2M::calM2() {
    const std::size_t count = lng_.size();
    std::vector<int16_t> steps(count + 1, 0);
    // There is one entry more than segments, for the end of the line. The zeros also serve as the
    // answer when the total length is not positive and calM2 returns early.
    maxValue_.assign(count + 1, 0.0);
    maxPosition_.assign(count + 1, 0.0);
    maxSign_.assign(count + 1, 0);
    stationX_.clear();
    stationM_.clear();
    stationMc_.clear();
    mmax_ = 0;
    endMoment_ = 0;
    double total = 0;
    for (double l : lng_) total += l;
    // Without a positive length there is nothing to sample (and no share to divide by).
    if (!(total > 0)) return;
    // A total of 10 gives about 500 stations, and a segment of length 4 then gets about 200 of
    // them.
    int32_t n = core::ToLong(total / kMomentStationPitch);
    if (n < kMinimumStations) n = kMinimumStations;
    double mrun = 0;
    double xStart = 0;
    for (std::size_t i = 0; i < count; ++i) {
        int16_t k = core::ToShort(static_cast<double>(n) * lng_[i] / total);
        // At least one station per segment keeps dx finite and gives the segment an end station,
        // even when its length is 0.
        if (k == 0) k = 1;
        steps[i] = k;
        const double dx = lng_[i] / k;
        for (int16_t s = 0; s < k; ++s) {
            const double xa = s * dx;
            const double xb = (s + 1) * dx;
            const double qb = InterpolateShear(sQ_[i], eQ_[i], lng_[i], xb);
            const double qa = InterpolateShear(sQ_[i], eQ_[i], lng_[i], xa);
            // Linear shear makes the trapezoid exact. Shear falling from 2 to -2 over length 4
            // brings the moment to -2 at the middle and back to 0 at the end.
            mrun = mrun - (qb + qa) / 2 * dx;
            stationX_.push_back(xb + xStart);
            stationM_.push_back(mrun);
            if (std::fabs(mrun) > mmax_) mmax_ = std::fabs(mrun);
        }
        if (!stationX_.empty()) {
            endMoment_ = stationM_.back();
            xStart = stationX_.back();
        }
    }
    stationMc_.resize(stationX_.size());
    // The correction grows in proportion to x and reaches the whole end moment at x = total. With
    // an end moment of -6 over length 3, the station at x = 1 is raised by 2.
    for (std::size_t j = 0; j < stationX_.size(); ++j)
        stationMc_[j] = stationM_[j] - stationX_[j] * endMoment_ / total;
    std::size_t base = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(steps[i] > 0 ? steps[i] : 0);
        for (std::size_t s = 0; s < k; ++s) {
            const double v = std::fabs(stationMc_[base + s]);
            // The strict comparison keeps the first of several equal peaks.
            if (v > maxValue_[i]) {
                maxValue_[i] = v;
                maxSign_[i] = MomentSign(stationMc_[base + s]);
                maxPosition_[i] = stationX_[base + s];
            }
        }
        if (k > 0) {
            const std::size_t last = base + k - 1;
            // The end station of segment i is the start point of segment i + 1, so it seeds that
            // segment's maximum before its own stations are compared.
            maxValue_[i + 1] = std::fabs(stationMc_[last]);
            maxSign_[i + 1] = MomentSign(stationMc_[last]);
            maxPosition_[i + 1] = std::fabs(stationX_[last]);
        }
        base += k;
    }
}

// calM2 does not move the read position, so call this before reading a diagram from its start
// again.
void yukaQ2M::clearReadPos() {
    readPos_ = 0;
}

bool yukaQ2M::GetM(double& x, double& m, double& mc) {
    if (readPos_ < 0 || static_cast<std::size_t>(readPos_) >= stationX_.size()) return true;
    const auto j = static_cast<std::size_t>(readPos_);
    x = stationX_[j];
    m = stationM_[j];
    mc = stationMc_[j];
    ++readPos_;
    return false;
}

void yukaQ2M::GetMfMax(int16_t pos, double& x, double& mf, int16_t& mfs) const {
    if (pos < 0 || static_cast<std::size_t>(pos) >= maxValue_.size()) {
        x = 0, mf = 0, mfs = 0;
        return;
    }
    const auto j = static_cast<std::size_t>(pos);
    x = maxPosition_[j];
    mf = maxValue_[j];
    mfs = maxSign_[j];
}

double yukaQ2M::getMmax() const {
    return mmax_;
}

}  // namespace calc
