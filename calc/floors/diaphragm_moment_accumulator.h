#pragma once
// Turns a shear diagram along one line, given as consecutive segments whose shear varies
// linearly, into a bending-moment diagram sampled at stations (moment = minus the integral of
// the shear, trapezoidal rule), corrects it by its closing line so that it returns to zero at
// the far end, and keeps the largest corrected moment of every segment. Positions in the
// caller's length unit, shears in its force unit, moments in their product.
#include <cstdint>
#include <vector>

namespace calc {

// NOLINTNEXTLINE(readability-identifier-naming): the diagram figures know it by this name.
class yukaQ2M {
  public:
    // Appends one segment.
    void addQ(double Lng, double sQ, double eQ);
    // Stations, corrected moments and segment maxima from all segments. A line of total
    // length 0 gets no stations.
    void calM2();
    void clearReadPos();
    // The station at the read position, which then advances; true (outputs untouched) once
    // every station has been read.
    bool GetM(double& x, double& m, double& mc);
    // Maximum `pos` (0..segment count): the largest absolute corrected moment of segment pos,
    // its start point included (entry count: the value at the line's end), its position and
    // its sign -1, 0 or 1. A position outside the maxima gives zeros.
    void GetMfMax(int16_t pos, double& x, double& mf, int16_t& mfs) const;
    // Largest absolute uncorrected moment.
    double getMmax() const;
    // Empties the segments (stations, maxima and Mmax stay until the next calM2).
    void initQ();

    int16_t SegmentCount() const { return static_cast<int16_t>(lng_.size()); }
    int16_t StationCount() const { return static_cast<int16_t>(stationX_.size()); }
    double EndMoment() const { return endMoment_; }

  private:
    static double InterpolateShear(double sQ, double eQ, double Lng, double x);

    std::vector<double> lng_, sQ_, eQ_;
    std::vector<double> stationX_, stationM_, stationMc_;
    double endMoment_ = 0;
    std::vector<double> maxValue_, maxPosition_;
    std::vector<int16_t> maxSign_;
    double mmax_ = 0;
    int16_t readPos_ = 0;
};

}  // namespace calc
