#!/usr/bin/env bash
# Makes the release of the Windows programs from the commit checked out: builds both programs
# twice, in two folders of different names, and stops unless the two builds are the same bytes;
# then puts the programs, the Windows deployment kit (deploy/windows/, beside the programs'
# folders, as its scripts expect), SHA256SUMS, the README's administrator section and a release
# note under dist/ORVAPatch-<number>-<version>/. With a code-signing certificate named in the environment
# it signs both programs with Authenticode and verifies the signatures:
#   ORVA_SIGN_CERT      the certificate (PEM or DER), or a PKCS#12 file (.pfx, .p12) with its key
#   ORVA_SIGN_KEY       the private key, unless ORVA_SIGN_CERT is a PKCS#12 file
#   ORVA_SIGN_PASSWORD  the key's or PKCS#12 file's password, if it has one
#   ORVA_SIGN_CA        certificates to verify the signature against (default: the system's)
#   ORVA_SIGN_TIMESTAMP_URL  an RFC 3161 time-stamping server, so signatures outlive the certificate
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "The working tree has changes that are not committed; a release is made from a commit." >&2
  exit 1
fi
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
number=$(scripts/patch-field.sh PATCH_NUMBER)
version=$(scripts/patch-field.sh PATCH_VERSION)
program=ORVAPatch-$number.exe
bitnesses=(x86 x64)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The administrator's section of the README, from its heading to the next section's.
awk '/^```/ { fenced = !fenced }
     !fenced && /^## / { inside = ($0 ~ /^## For the administrator/) }
     inside' README.md > "$work/README-administrator.md"
if [ ! -s "$work/README-administrator.md" ]; then
  echo "README.md has no section \"## For the administrator\"." >&2
  exit 1
fi

# Each build from the commit's files alone, in a folder named differently from the other's.
builds=("$work/a/ORVAPatch" "$work/second-build/ORVAPatch-$number-source")
for tree in "${builds[@]}"; do
  mkdir -p "$tree"
  git archive "$commit" | tar -x -C "$tree"
  # SQLite's source as `make deps` fetched it and checked it against the commit's checksum.
  cp -R external "$tree/"
  echo "Building the Windows programs in $tree"
  make -C "$tree" windows
done
for bits in "${bitnesses[@]}"; do
  if ! cmp "${builds[0]}/dist/windows-$bits/$program" "${builds[1]}/dist/windows-$bits/$program"; then
    echo "The two builds of the $bits program differ; no release is made." >&2
    exit 1
  fi
done

out=dist/ORVAPatch-$number-$version
rm -rf "$out"
for bits in "${bitnesses[@]}"; do
  mkdir -p "$out/$bits"
  cp "${builds[0]}/dist/windows-$bits/$program" "$out/$bits/$program"
done
# The deployment kit as the commit holds it, with the line ends Windows' cmd expects.
kit=()
for file in "${builds[0]}"/deploy/windows/*; do
  cp "$file" "$out/"
  kit+=("$(basename "$file")")
done
programs=("${bitnesses[@]/%//$program}")
(cd "$out" && sha256sum "${programs[@]}" "${kit[@]}") > "$out/SHA256SUMS.unsigned"

if [ -n "${ORVA_SIGN_CERT:-}" ]; then
  if [[ "$ORVA_SIGN_CERT" == *.pfx || "$ORVA_SIGN_CERT" == *.p12 ]]; then
    signer=(-pkcs12 "$ORVA_SIGN_CERT")
  else
    signer=(-certs "$ORVA_SIGN_CERT" -key "${ORVA_SIGN_KEY:?ORVA_SIGN_KEY must name the private key of ORVA_SIGN_CERT}")
  fi
  if [ -n "${ORVA_SIGN_PASSWORD:-}" ]; then
    printf '%s' "$ORVA_SIGN_PASSWORD" > "$work/password"
    signer+=(-readpass "$work/password")
  fi
  [ -z "${ORVA_SIGN_TIMESTAMP_URL:-}" ] || signer+=(-ts "$ORVA_SIGN_TIMESTAMP_URL")
  verifier=()
  [ -z "${ORVA_SIGN_CA:-}" ] || verifier=(-CAfile "$ORVA_SIGN_CA")
  # The signature is all that signing adds: taken off again, it leaves the bytes as built.
  for file in "${programs[@]}"; do
    osslsigncode sign "${signer[@]}" -h sha256 -n "ORVA Patch $number" \
      -in "$out/$file" -out "$work/signed.exe"
    osslsigncode remove-signature -in "$work/signed.exe" -out "$work/unsigned-again.exe" > /dev/null
    cmp "$out/$file" "$work/unsigned-again.exe"
    rm "$work/unsigned-again.exe"
    mv "$work/signed.exe" "$out/$file"
    osslsigncode verify "${verifier[@]}" -in "$out/$file"
  done
  signing="Signed with Authenticode (SHA-256) by $(openssl x509 -noout -subject -nameopt oneline \
    -in "$ORVA_SIGN_CERT" 2>/dev/null | sed "s/^subject=//" || echo "the certificate in $(basename "$ORVA_SIGN_CERT")")."
else
  signing="The programs are not signed."
  echo "$signing (ORVA_SIGN_CERT names no code-signing certificate.)"
fi
(cd "$out" && sha256sum "${programs[@]}" "${kit[@]}") > "$out/SHA256SUMS"
cp "$work/README-administrator.md" "$out/"

date=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)
cat > "$out/RELEASE-NOTE.md" <<EOF
# ORVA Patch $number, version $version

Brings the ORVA compendium's data file \`ORVAData.mdb\` to content level "Patch $number". Built on
$date from commit $commit; README-administrator.md says how to roll it out and back.

- \`x86/$program\`: the one for laboratories, a 32-bit program for Windows' own 32-bit
  Microsoft Access driver.
- \`x64/$program\`: for machines that have only the 64-bit Microsoft Access Database Engine.
- \`Deploy-ORVAPatch.cmd\` and \`Deploy-ORVAPatch.ps1\`: the deployment kit's script, which picks
  one of them by the PC's Access driver, checks, patches, and keeps the log.

$signing

Check the files with \`sha256sum -c SHA256SUMS\`, or on Windows with
\`Get-FileHash x86\\$program\` in PowerShell, against these sums:

\`\`\`
$(cat "$out/SHA256SUMS")
\`\`\`

SHA256SUMS.unsigned holds the sums of the programs as built, before any signature: every build
of this commit with \`make release\` gives exactly these bytes, and so does a signed program
after \`osslsigncode remove-signature\`.
EOF

echo "Release $version of commit $commit in $out:"
cat "$out/SHA256SUMS"
