#pragma once
// Tables of the fast paths in portable_math.cpp, each entry the double nearest the exact value
// (worked out once in long double). An entry a bit off costs only speed: a result the fast
// path cannot vouch for is computed again from the series.
namespace yoink::pmath::tables {

// atan(i / 16), i = 0..16.
constexpr double kAtanOfSixteenths[] = {
    0x0p+0,
    0x1.ff55bb72cfdeap-5,
    0x1.fd5ba9aac2f6ep-4,
    0x1.7b97b4bce5b02p-3,
    0x1.f5b75f92c80ddp-3,
    0x1.362773707ebccp-2,
    0x1.6f61941e4def1p-2,
    0x1.a64eec3cc23fdp-2,
    0x1.dac670561bb4fp-2,
    0x1.0657e94db30dp-1,
    0x1.1e00babdefeb4p-1,
    0x1.345f01cce37bbp-1,
    0x1.4978fa3269ee1p-1,
    0x1.5d58987169b18p-1,
    0x1.700a7c5784634p-1,
    0x1.819d0b7158a4dp-1,
    0x1.921fb54442d18p-1,
};

// 2^(j / 32), j = 0..31.
constexpr double kExp2Steps[] = {
    0x1p+0,
    0x1.059b0d3158574p+0,
    0x1.0b5586cf9890fp+0,
    0x1.11301d0125b51p+0,
    0x1.172b83c7d517bp+0,
    0x1.1d4873168b9aap+0,
    0x1.2387a6e756238p+0,
    0x1.29e9df51fdee1p+0,
    0x1.306fe0a31b715p+0,
    0x1.371a7373aa9cbp+0,
    0x1.3dea64c123422p+0,
    0x1.44e086061892dp+0,
    0x1.4bfdad5362a27p+0,
    0x1.5342b569d4f82p+0,
    0x1.5ab07dd485429p+0,
    0x1.6247eb03a5585p+0,
    0x1.6a09e667f3bcdp+0,
    0x1.71f75e8ec5f74p+0,
    0x1.7a11473eb0187p+0,
    0x1.82589994cce13p+0,
    0x1.8ace5422aa0dbp+0,
    0x1.93737b0cdc5e5p+0,
    0x1.9c49182a3f09p+0,
    0x1.a5503b23e255dp+0,
    0x1.ae89f995ad3adp+0,
    0x1.b7f76f2fb5e47p+0,
    0x1.c199bdd85529cp+0,
    0x1.cb720dcef9069p+0,
    0x1.d5818dcfba487p+0,
    0x1.dfc97337b9b5fp+0,
    0x1.ea4afa2a490dap+0,
    0x1.f50765b6e454p+0,
};

// For the logarithm: the float mantissas in [sqrt(1/2), sqrt(2)) fall into 128 runs of 2^16
// bit patterns each; kLogSteps[j] is near the inverse of run j's middle with 21 significant bits,
// so that a mantissa times it is exact, and 1 for the run holding 1 (no loss near ln 1 = 0).
constexpr double kLogSteps[] = {
    0x1.690aap+0, 0x1.67103p+0, 0x1.651b5p+0, 0x1.632bep+0, 0x1.6141dp+0, 0x1.5f5cfp+0, 0x1.5d7d4p+0, 0x1.5ba2bp+0,
    0x1.59cd1p+0, 0x1.57fc7p+0, 0x1.5630ap+0, 0x1.5469ap+0, 0x1.52a75p+0, 0x1.50e9ap+0, 0x1.4f308p+0, 0x1.4d7bdp+0,
    0x1.4bcbap+0, 0x1.4a1fcp+0, 0x1.48783p+0, 0x1.46d4dp+0, 0x1.4535ap+0, 0x1.439a9p+0, 0x1.42038p+0, 0x1.40707p+0,
    0x1.3ee14p+0, 0x1.3d56p+0,  0x1.3bce8p+0, 0x1.3a4adp+0, 0x1.38cadp+0, 0x1.374e7p+0, 0x1.35d5ap+0, 0x1.34607p+0,
    0x1.32eebp+0, 0x1.31807p+0, 0x1.30158p+0, 0x1.2eaep+0,  0x1.2d49cp+0, 0x1.2be8dp+0, 0x1.2a8b1p+0, 0x1.29308p+0,
    0x1.27d9p+0,  0x1.2684bp+0, 0x1.25336p+0, 0x1.23e51p+0, 0x1.2299bp+0, 0x1.21514p+0, 0x1.200bcp+0, 0x1.1ec91p+0,
    0x1.1d893p+0, 0x1.1c4c1p+0, 0x1.1b11cp+0, 0x1.19da1p+0, 0x1.18a51p+0, 0x1.1772cp+0, 0x1.1643p+0,  0x1.1515dp+0,
    0x1.13eb3p+0, 0x1.12c3p+0,  0x1.119d6p+0, 0x1.107a2p+0, 0x1.0f595p+0, 0x1.0e3aep+0, 0x1.0d1edp+0, 0x1.0c051p+0,
    0x1.0aed9p+0, 0x1.09d86p+0, 0x1.08c57p+0, 0x1.07b4bp+0, 0x1.06a62p+0, 0x1.0599cp+0, 0x1.048f8p+0, 0x1.03875p+0,
    0x1.02814p+0, 0x1.017d4p+0, 0x1p+0,       0x1.fdee6p-1, 0x1.f9fe7p-1, 0x1.f61ep-1,  0x1.f24cap-1, 0x1.ee8ap-1,
    0x1.ead5dp-1, 0x1.e72fcp-1, 0x1.e3977p-1, 0x1.e00cap-1, 0x1.dc8efp-1, 0x1.d91e4p-1, 0x1.d5ba2p-1, 0x1.d2626p-1,
    0x1.cf16bp-1, 0x1.cbd6ep-1, 0x1.c8a2ap-1, 0x1.c579cp-1, 0x1.c25cp-1,  0x1.bf492p-1, 0x1.bc40fp-1, 0x1.b9433p-1,
    0x1.b64fbp-1, 0x1.b3663p-1, 0x1.b0869p-1, 0x1.adb09p-1, 0x1.aae41p-1, 0x1.a820dp-1, 0x1.a566ap-1, 0x1.a2b57p-1,
    0x1.a00cfp-1, 0x1.9d6dp-1,  0x1.9ad59p-1, 0x1.98466p-1, 0x1.95bf4p-1, 0x1.93402p-1, 0x1.90c8dp-1, 0x1.8e593p-1,
    0x1.8bf11p-1, 0x1.89906p-1, 0x1.8736fp-1, 0x1.84e4ap-1, 0x1.82995p-1, 0x1.8054fp-1, 0x1.7e175p-1, 0x1.7be05p-1,
    0x1.79afep-1, 0x1.7785ep-1, 0x1.75622p-1, 0x1.7344ap-1, 0x1.712d4p-1, 0x1.6f1bdp-1, 0x1.6d105p-1, 0x1.6b0aap-1,
};

// -ln(kLogSteps[j]).
constexpr double kMinusLogOfSteps[] = {
    -0x1.60112a0df30d7p-2, -0x1.5a70d63b0987ap-2, -0x1.54d880b7e4ecap-2, -0x1.4f47fa1d0294ap-2, -0x1.49bf3fbefe926p-2,
    -0x1.443df108ea219p-2, -0x1.3ec4376092ecfp-2, -0x1.39520d5fb78a3p-2, -0x1.33e70e30fc6eap-2, -0x1.2e8390d597e37p-2,
    -0x1.29272e19b4ebap-2, -0x1.23d20c7b74694p-2, -0x1.1e83f2031cb7fp-2, -0x1.193cd3a53c618p-2, -0x1.13fca59fe2d24p-2,
    -0x1.0ec32a57e4083p-2, -0x1.0990b69c54f4ap-2, -0x1.0464d9fc756bbp-2, -0x1.fe7f6dddec2bdp-3, -0x1.f44217d4dc1d9p-3,
    -0x1.ea11f4d1f638fp-3, -0x1.dfeee3068452p-3,  -0x1.d5d8595e5c3ffp-3, -0x1.cbce97c4d5fa8p-3, -0x1.c1d1111884718p-3,
    -0x1.b7e06a753ed33p-3, -0x1.adfbac6085172p-3, -0x1.a4237adb17062p-3, -0x1.9a57420d7223ep-3, -0x1.9096d3cf9e094p-3,
    -0x1.86e200649d414p-3, -0x1.7d396afd5f5abp-3, -0x1.739c0e27ec822p-3, -0x1.6a0a8be145ae8p-3, -0x1.6083d97fb92dp-3,
    -0x1.570904074ef49p-3, -0x1.4d98fd0f3e3f6p-3, -0x1.4434659675f18p-3, -0x1.3ada97b08f027p-3, -0x1.318bc65081e78p-3,
    -0x1.2847473d1db7ep-3, -0x1.1f0e299e46dd3p-3, -0x1.15df522520296p-3, -0x1.0cbaf09e52359p-3, -0x1.03a0c466a4cd9p-3,
    -0x1.f521f8dcf5a07p-4, -0x1.e3178febdd09cp-4, -0x1.d120e40ce7c57p-4, -0x1.bf3e4ef6c782dp-4, -0x1.ad6f44726e834p-4,
    -0x1.9bb503e74c939p-4, -0x1.8a0d2f3b0cf9p-4,  -0x1.787902f6a6db2p-4, -0x1.66f8d5ab35579p-4, -0x1.558b276a93ce8p-4,
    -0x1.443049d8d5d82p-4, -0x1.32e88f2010765p-4, -0x1.21b26ce43b003p-4, -0x1.10900f5ea1076p-4, -0x1.fefdf15e74115p-5,
    -0x1.dd00cb0e1b91ap-5, -0x1.bb276410ef1dbp-5, -0x1.997254a7e80d5p-5, -0x1.77e04cf87f572p-5, -0x1.566ff612af8a8p-5,
    -0x1.3523cc00f17ebp-5, -0x1.13fa759ce3fffp-5, -0x1.e5e5253ee39e2p-6, -0x1.a4195d4e46606p-6, -0x1.6292ac5566c8p-6,
    -0x1.214e3ed764319p-6, -0x1.c09265f44d9f6p-7, -0x1.3f11094e9bc13p-7, -0x1.7c2534d9f4eecp-8, 0x0p+0,
    0x1.09595591e67dfp-8,  0x1.82a9b9ef34d33p-7,  0x1.3f578ffbf5b23p-6,  0x1.bc650218f2136p-6,  0x1.1c3ffe4d08ba6p-5,
    0x1.59d5c1a0bb88p-5,   0x1.96f56a763e493p-5,  0x1.d3a1c522f81ebp-5,  0x1.07edd108d54d8p-4,  0x1.25d30719c8968p-4,
    0x1.437ff485ef3d3p-4,  0x1.60f6c62691961p-4,  0x1.7e378e610d93bp-4,  0x1.9b4382644d05p-4,   0x1.b81aca33a274cp-4,
    0x1.d4beb4d82a57ap-4,  0x1.f12f80698b58p-4,   0x1.06b7025c3209bp-3,  0x1.14bd92f1fba95p-3,  0x1.22aba0777882ep-3,
    0x1.3081a7f113c35p-3,  0x1.3e3fe1ed5cec2p-3,  0x1.4be6d695967e9p-3,  0x1.59767cf1838ddp-3,  0x1.66ef66fc28756p-3,
    0x1.745193a464255p-3,  0x1.819d9ee10108p-3,   0x1.8ed3dd731bdp-3,    0x1.9bf40c2d2e217p-3,  0x1.a8ff238b2007cp-3,
    0x1.b5f536e9e0e7cp-3,  0x1.c2d60c94fc61cp-3,  0x1.cfa25c58e4a87p-3,  0x1.dc5a9401236e1p-3,  0x1.e8fe839dc157ep-3,
    0x1.f58e9f94c83e2p-3,  0x1.010587711d8f1p-2,  0x1.073a271219307p-2,  0x1.0d651c2d31b8ep-2,  0x1.1386a87b61603p-2,
    0x1.199ee60e51399p-2,  0x1.1fadf074c25bcp-2,  0x1.25b3ba1c64b37p-2,  0x1.2bb08bb88c2e1p-2,  0x1.31a485616033fp-2,
    0x1.378f9d56adf3ep-2,  0x1.3d71f6051efefp-2,  0x1.434bdf48e17a1p-2,  0x1.491d272b4b902p-2,  0x1.4ee5f40b8d991p-2,
    0x1.54a69a7fe609fp-2,  0x1.5a5eeb130e2dcp-2,  0x1.600f102cb851ep-2,
};

}  // namespace yoink::pmath::tables
