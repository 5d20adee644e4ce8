#include "engine/PileSolver.h"

#include "model/EngineUnits.h"

#include <algorithm>
#include <cmath>

namespace Vexal::Engine
{

ConvergenceLimits ConvergenceLimits::Effective(int maxIterations, double displacementTolerance,
                                               double pressureTolerance, double damping,
                                               double deflectionLimit)
{
    ConvergenceLimits l;
    l.maxIterations = maxIterations < 1 ? 50 : maxIterations;
    l.displacementTolerance = displacementTolerance < 1e-6 ? 0.001 : displacementTolerance;
    l.pressureTolerance = pressureTolerance < 1e-6 ? 0.1 : pressureTolerance;
    l.damping = damping < 0.01 ? 1.0 : damping;
    l.deflectionLimit = deflectionLimit < 0.1 ? 2.0 : deflectionLimit;
    return l;
}

void CalcElementLengths(const std::vector<double>& z, std::vector<double>& element,
                        std::vector<double>& tributary)
{
    const std::size_t n = z.size();
    element.assign(n, 0.0);
    tributary.assign(n, 0.0);
    for (std::size_t i = 0; i + 1 < n; ++i)
        element[i] = z[i] - z[i + 1];
    if (n < 2) return;
    tributary[0] = element[0] / 2.0;
    for (std::size_t i = 1; i < n; ++i)
        tributary[i] = (element[i - 1] + element[i]) / 2.0;
}

CPileSolver::CPileSolver(PileProblem problem) : m_problem(std::move(problem))
{
    const int n = static_cast<int>(m_problem.levels.size());
    m_nNodes = n;
    auto fit = [n](std::vector<double>& v) { v.resize(n, 0.0); };
    fit(m_problem.widths);
    fit(m_problem.bendingStiffness);
    fit(m_problem.soilDisplacement);
    fit(m_problem.soilStiffness);
    fit(m_problem.curveForce);
    m_problem.momentCurvature.resize(n, 0);
    m_problem.curveCounts.resize(n, 0);
    m_problem.curveDisp.resize(6 * n, 0.0);
    m_problem.curvePressure.resize(6 * n, 0.0);
    m_problem.apiSand.resize(n);
    if (m_problem.elementLength.size() != static_cast<std::size_t>(n) ||
        m_problem.tributaryLength.size() != static_cast<std::size_t>(n))
        CalcElementLengths(m_problem.levels, m_problem.elementLength, m_problem.tributaryLength);

    for (std::vector<double>* v :
         {&m_vDeflection, &m_vMoment, &m_vPressure, &m_vNodalMoment, &m_vIncDeflection,
          &m_vSoilForce, &m_vLoad, &m_vNodalForce, &m_vRotation, &m_vIncRotation,
          &m_vSoilForceStart, &m_vCorrection})
        v->assign(n, 0.0);
    m_vShear.assign(2 * n, 0.0);
    m_vState.assign(n, 0);
    m_vRestraintForce.assign(m_problem.restraints.size(), 0.0);
    m_vRestraintMoment.assign(m_problem.restraints.size(), 0.0);
    m_vCurveForce = m_problem.curveForce;
    m_mRotationInverse = Matrix::Zero(n, n);
    m_mCoupling = Matrix::Zero(n, n);
    m_mTotalInverse = Matrix::Zero(n, n);
    m_mPileStiffness = Matrix::Zero(n, n);

    for (int k = 0; k + 1 < n; ++k)
        if (m_problem.momentCurvature[k] > 0) m_bMomentCurvature = true;
    m_dStep = m_problem.increments > 0 ? 1.0 / m_problem.increments : 1.0;
}

bool CPileSolver::InvertMatrix(const Matrix& source, Matrix& target)
{
    if (!source.allFinite()) return false;
    Eigen::FullPivLU<Matrix> lu(source);
    if (!lu.isInvertible()) return false;
    Matrix inverse = lu.inverse();
    if (!inverse.allFinite()) return false;
    target = std::move(inverse);
    return true;
}

void CPileSolver::BuildPileStiffness(bool fromElementEI)
{
    const int n = m_nNodes;
    Matrix a = Matrix::Zero(n, n), b = Matrix::Zero(n, n), r = Matrix::Zero(n, n);
    for (int i = 0; i + 1 < n; ++i)
    {
        const bool fromUpdate = fromElementEI && i < static_cast<int>(m_vElementEI.size());
        const double ei = fromUpdate ? m_vElementEI[i] : m_problem.bendingStiffness[i];
        const double h = m_problem.elementLength[i];
        const double ea = 2.0 * Data::Units::ToKilo(ei) / h; // ei in stored N·m²
        const double eb = (3.0 / h) * ea;
        const double ec = (2.0 / h) * eb;
        a(i, i) += ec;
        a(i, i + 1) -= ec;
        a(i + 1, i) -= ec;
        a(i + 1, i + 1) += ec;
        b(i, i) += eb;
        b(i, i + 1) -= eb;
        b(i + 1, i) += eb;
        b(i + 1, i + 1) -= eb;
        r(i, i) += 2.0 * ea;
        r(i, i + 1) += ea;
        r(i + 1, i) += ea;
        r(i + 1, i + 1) += 2.0 * ea;
    }
    for (const PileRestraint& rs : m_problem.restraints)
        r(rs.node, rs.node) += rs.rotational;

    if (!InvertMatrix(r, m_mRotationInverse))
    {
        m_nStatus = 1;
        return;
    }
    m_nStatus = 0;
    // B is tridiagonal: C = Bᵀ·R⁻¹ and C·B take three terms per entry.
    const int last = n - 1;
    for (int r = 0; r < n; ++r)
    {
        m_mCoupling.row(r) = b(r, r) * m_mRotationInverse.row(r);
        if (r > 0) m_mCoupling.row(r) += b(r - 1, r) * m_mRotationInverse.row(r - 1);
        if (r < last) m_mCoupling.row(r) += b(r + 1, r) * m_mRotationInverse.row(r + 1);
    }
    m_mPileStiffness = a;
    for (int c = 0; c < n; ++c)
    {
        if (c > 0) m_mPileStiffness.col(c) -= m_mCoupling.col(c - 1) * b(c - 1, c);
        m_mPileStiffness.col(c) -= m_mCoupling.col(c) * b(c, c);
        if (c < last) m_mPileStiffness.col(c) -= m_mCoupling.col(c + 1) * b(c + 1, c);
    }
}

void CPileSolver::BuildTotalStiffness()
{
    Matrix t = m_mPileStiffness;
    for (int i = 0; i < m_nNodes; ++i)
        t(i, i) += m_problem.soilStiffness[i];
    for (const PileRestraint& rs : m_problem.restraints)
        t(rs.node, rs.node) += rs.lateral;
    m_nStatus = InvertMatrix(t, m_mTotalInverse) ? 0 : 1;
}

void CPileSolver::BuildIncrementLoads(int k)
{
    const int n = m_nNodes;
    const int steps = m_problem.increments;
    m_nIncrement = k;
    std::fill(m_vLoad.begin(), m_vLoad.end(), 0.0);

    const bool dispOnly = m_problem.incrementType == IncrementType::DisplacementOnly;
    bool addLoads = true;
    double c = m_dStep;
    if (dispOnly)
    {
        m_dLoadFactor = 1.0;
        c = 1.0;
        addLoads = (k == 1);
    }
    else
    {
        m_dLoadFactor = static_cast<double>(k) / steps;
    }
    if (addLoads)
    {
        for (const PileLoad& l : m_problem.loads)
        {
            m_vLoad[l.node] -= c * l.force;
            for (int j = 0; j < n; ++j)
                m_vLoad[j] += c * l.moment * m_mCoupling(j, l.node);
        }
    }

    if (m_problem.incrementType == IncrementType::LoadOnly)
    {
        m_dSoilDispFactor = 1.0;
        m_dSoilDispStep = (k == 1) ? 1.0 : 0.0;
        if (k != 1) return;
    }
    else
    {
        m_dSoilDispStep = m_dStep;
        m_dSoilDispFactor = static_cast<double>(k) / steps;
    }
    for (int j = 0; j < n; ++j)
        m_vLoad[j] += m_problem.soilDisplacement[j] * m_problem.soilStiffness[j] * m_dSoilDispStep;
}

double CPileSolver::WidthTimesTributary(int i) const
{
    return m_problem.widths[i] * m_problem.tributaryLength[i];
}

void CPileSolver::CalcSoilPressures(int mode, double& pressureError)
{
    const double f = m_problem.limits.damping;
    const double tolerance = m_problem.limits.pressureTolerance;
    for (int i = 0; i < m_nNodes; ++i)
    {
        const double s = m_problem.soilDisplacement[i];
        const double g0 = (m_vIncDeflection[i] - s * m_dSoilDispStep) * m_problem.soilStiffness[i];
        const double g = g0 + m_vSoilForceStart[i];
        if (i < m_problem.firstSoilNode - 1) continue;
        const double h = m_vCurveForce[i];
        double l = 0.0;
        if (g > h)
            l = h - g;
        else if (g < -h)
            l = -h - g;
        const double area = WidthTimesTributary(i);
        const double nodeError = area != 0.0 ? std::abs(l - m_vCorrection[i]) / area : 0.0;
        pressureError = std::max(pressureError, nodeError);
        if (!std::isfinite(nodeError)) pressureError = nodeError;
        if (mode == 2)
        {
            m_vState[i] = 0;
            if (std::abs(g) > 1.01 * h) m_vState[i] = 1;
            if (nodeError > tolerance) m_vState[i] = 2;
        }
        m_vCorrection[i] += f * (l - m_vCorrection[i]);
        m_vSoilForce[i] = (mode == 1) ? m_vCorrection[i] : m_vCorrection[i] + g;
    }
}

void CPileSolver::CalcNodeSoilPressure(int i)
{
    const double s = m_problem.soilDisplacement[i];
    const double y = std::abs(m_vDeflection[i] + m_vIncDeflection[i] - s * m_dSoilDispFactor);
    double p = 0.0;
    if (m_problem.apiSand[i])
    {
        p = ApiSandPressure(*m_problem.apiSand[i], y);
    }
    else
    {
        const int m = std::clamp(m_problem.curveCounts[i], 1, 6);
        const double* yy = &m_problem.curveDisp[6 * i];
        const double* pp = &m_problem.curvePressure[6 * i];
        if (y >= yy[m - 1])
        {
            p = pp[m - 1];
        }
        else
        {
            int j = 0;
            while (j + 1 < m - 1 && !(y < yy[j + 1]))
                ++j;
            p = pp[j] + (pp[j] - pp[j + 1]) / (yy[j] - yy[j + 1]) * (y - yy[j]);
        }
    }
    m_vCurveForce[i] = p * m_problem.tributaryLength[i];
}

void CPileSolver::IterateIncrement(const std::function<void(const IterationLine&)>& onLine)
{
    const int n = m_nNodes;
    const ConvergenceLimits& lim = m_problem.limits;
    std::fill(m_vIncDeflection.begin(), m_vIncDeflection.end(), 0.0);
    std::fill(m_vCorrection.begin(), m_vCorrection.end(), 0.0);
    std::fill(m_vState.begin(), m_vState.end(), 0);
    m_nStatus = 1;

    Eigen::VectorXd r(n), d(n);
    IterationLine line;
    for (int it = 1;; ++it)
    {
        m_nIteration = it;
        double ep = 0.0;
        CalcSoilPressures(1, ep);
        for (int j = 0; j < n; ++j)
            r[j] = m_vLoad[j] - m_vSoilForce[j];
        d.noalias() = m_mTotalInverse * r;

        double largest = 0.0;
        int largestNode = 0;
        double ed = 0.0;
        for (int j = 0; j < n; ++j)
        {
            const double old = m_vIncDeflection[j];
            if (std::abs(old) > std::abs(largest))
            {
                largest = old;
                largestNode = j + 1;
            }
            ed = std::max(ed, Data::Units::ToMillimetres(std::abs(d[j] - old)));
            m_vIncDeflection[j] = d[j];
            if (m_problem.curvesActive) CalcNodeSoilPressure(j);
        }
        line = {it, largest, largestNode, ed, ep};

        // An iterate that is not finite can never converge: end the increment as failed.
        if (!d.allFinite() || !std::isfinite(ed) || !std::isfinite(ep))
        {
            m_nStatus = 1;
            onLine(line);
            return;
        }

        UpdateBendingStiffness();
        if (m_nStatus == kRebuildPileSingular || m_nStatus == kRebuildTotalSingular) return;

        if (std::abs(largest) > lim.deflectionLimit)
        {
            m_nStatus = -it;
            return;
        }
        if (it > 2 && ed <= lim.displacementTolerance && ep <= lim.pressureTolerance)
        {
            m_nStatus = 0;
            break;
        }
        if (it % 20 == 0 || it == lim.maxIterations) onLine(line);
        if (it == lim.maxIterations) break;
    }
    if (m_nStatus == 0)
    {
        double ep = 0.0;
        CalcSoilPressures(2, ep);
        line.pressureError = ep;
        onLine(line);
    }
}

double CPileSolver::IncrementRotation(int i) const
{
    // The applied moments enter with the step in every increment, whatever its type.
    double rot = 0.0;
    for (const PileLoad& l : m_problem.loads)
        rot += l.moment * m_mRotationInverse(i, l.node);
    rot *= m_dStep;
    for (int k = 0; k < m_nNodes; ++k)
        rot += m_mCoupling(k, i) * m_vIncDeflection[k];
    return rot;
}

void CPileSolver::AccumulateIncrementResults()
{
    const int n = m_nNodes;
    for (int i = 0; i < n; ++i)
    {
        const double rot = IncrementRotation(i);
        m_vIncRotation[i] = rot;
        m_vRotation[i] += rot;
        m_vDeflection[i] += m_vIncDeflection[i];
        const double area = WidthTimesTributary(i);
        m_vPressure[i] = area != 0.0 ? m_vSoilForce[i] / area : 0.0;
        m_vSoilForceStart[i] = m_vSoilForce[i];
        m_vSoilForce[i] = -m_vSoilForce[i];
        m_vNodalForce[i] = m_vSoilForce[i];
        m_vNodalMoment[i] = 0.0;
    }
    for (const PileLoad& l : m_problem.loads)
    {
        m_vNodalForce[l.node] -= m_dLoadFactor * l.force;
        m_vNodalMoment[l.node] += m_dLoadFactor * l.moment;
    }
    for (std::size_t j = 0; j < m_problem.restraints.size(); ++j)
    {
        const PileRestraint& rs = m_problem.restraints[j];
        m_vRestraintForce[j] = rs.lateral * m_vDeflection[rs.node];
        m_vNodalForce[rs.node] -= m_vRestraintForce[j];
        m_vRestraintMoment[j] = -rs.rotational * m_vRotation[rs.node];
        m_vNodalMoment[rs.node] += m_vRestraintMoment[j];
    }

    // Statics down the pile; the end values of the soil force are doubled first.
    std::vector<double>& s = m_vSoilForce;
    if (n > 0)
    {
        s[0] *= 2.0;
        if (n > 1) s[n - 1] *= 2.0;
    }
    double moment = 0.0, force = 0.0;
    if (n > 0) m_vShear[0] = 0.0;
    for (int k = 0; k < n; ++k)
    {
        double w;
        if (k > 0)
        {
            m_vShear[2 * k] = m_vShear[2 * k - 1] + (s[k - 1] + s[k]) / 2.0;
            w = (k == n - 1) ? s[k] / 2.0 : s[k];
        }
        else
        {
            w = s[0] / 2.0;
        }
        m_vShear[2 * k + 1] = m_vShear[2 * k] + m_vNodalForce[k] - w;
        if (k > 0) moment -= force * m_problem.elementLength[k - 1];
        m_vMoment[k] = moment;
        force += m_vNodalForce[k];
        moment -= m_vNodalMoment[k];
    }
    m_dToeMoment = moment;
}

void CPileSolver::UpdateBendingStiffness()
{
    // Without a moment-curvature law every rebuild would reproduce the initial
    // matrices exactly; they are kept as they are.
    if (!m_bMomentCurvature && !m_problem.rebuildEveryIteration)
    {
        m_nStatus = 0;
        return;
    }
    const int n = m_nNodes;
    const std::vector<double>& len = m_problem.elementLength;

    // Working statics of the current iterate.
    std::vector<double> u(n), theta(n), nodal(n), torque(n, 0.0), moment(n, 0.0);
    for (int i = 0; i < n; ++i)
    {
        u[i] = m_vDeflection[i] + m_vIncDeflection[i];
        const double s = m_problem.soilDisplacement[i];
        const double q = m_vSoilForce[i] + m_vSoilForceStart[i] +
                         (m_vIncDeflection[i] - s * m_dSoilDispStep) * m_problem.soilStiffness[i];
        theta[i] = m_vRotation[i] + IncrementRotation(i);
        nodal[i] = -q;
    }
    for (const PileLoad& l : m_problem.loads)
    {
        nodal[l.node] -= m_dLoadFactor * l.force;
        torque[l.node] += m_dLoadFactor * l.moment;
    }
    for (const PileRestraint& rs : m_problem.restraints)
    {
        nodal[rs.node] -= rs.lateral * u[rs.node];
        torque[rs.node] += -rs.rotational * theta[rs.node];
    }
    double sumAbove = 0.0;
    for (int k = 1; k < n; ++k)
    {
        sumAbove += nodal[k - 1];
        moment[k] = moment[k - 1] - torque[k - 1] - len[k - 1] * sumAbove;
    }

    // Secant stiffness over the increment, the softer end of each element.
    m_vElementEI.assign(n, 0.0);
    for (int k = 0; k + 1 < n; ++k)
        m_vElementEI[k] = m_problem.bendingStiffness[k];
    auto kappa = [](const CMomentCurvatureLaw& law, double x)
    {
        if (x == 0.0) return 0.0;
        const double v = law.CurvatureAtMoment(Data::Units::FromKilo(std::abs(x)));
        return x > 0.0 ? v : -v;
    };
    auto secant = [&](const CMomentCurvatureLaw& law, double now, double before)
    {
        const double kNow = kappa(law, now);
        const double kBefore = kappa(law, before);
        if (kNow == kBefore) return law.SlopeAtMoment(Data::Units::FromKilo(std::abs(now)));
        return std::abs(Data::Units::FromKilo(now - before) / (kNow - kBefore));
    };
    // The moments of the previous increment of this run (0 in the first increment).
    const bool first = m_nIncrement <= 1;
    for (int k = 0; k + 1 < n; ++k)
    {
        const int m = m_problem.momentCurvature[k];
        if (m <= 0) continue;
        const CMomentCurvatureLaw& law = m_problem.laws.at(m - 1);
        const double fk = first ? 0.0 : m_vMoment[k];
        const double fk1 = first ? 0.0 : m_vMoment[k + 1];
        const double x = secant(law, moment[k], fk);
        const double w = secant(law, moment[k + 1], fk1);
        m_vElementEI[k] = (w < x) ? w : x;
    }

    // A singular matrix keeps the previous inverses and is reported: 2 for the pile,
    // 3 for the total stiffness (the pile is tested first).
    BuildPileStiffness(true);
    const int pileStatus = m_nStatus;
    BuildTotalStiffness();
    m_nStatus =
        pileStatus != 0 ? kRebuildPileSingular : (m_nStatus != 0 ? kRebuildTotalSingular : 0);
}

} // namespace Vexal::Engine
