#!/bin/sh
# Fuzzes the decoders of the provider's answers with libFuzzer, under
# AddressSanitizer and UndefinedBehaviorSanitizer, for a number of seconds
# (default 60). Builds with clang in build/fuzz; starts from the recorded
# provider answers in ../shared/fixtures/xtream-captures when they are there.
# A crash leaves its input in build/fuzz/findings and fails the run.
#   tools/fuzz.sh [SECONDS]
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
tools/install-deps.sh
tools/install-deps.sh tools/fuzz-packages.txt
# clang 14 cannot emit the function check inside coroutines once coverage
# is on ("Cannot represent a difference across sections"); the decoders make
# no indirect calls it would guard.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZUVEX_BUILD_TESTS=OFF -DZUVEX_BUILD_BENCH=OFF -DZUVEX_BUILD_FUZZ=ON -DZUVEX_WERROR=OFF \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
cmake --build build/fuzz --target answer_decoders_fuzz -j "$(nproc)"

corpus=build/fuzz/corpus
findings=build/fuzz/findings
mkdir -p "$corpus" "$findings"
# Seeds: each recorded answer once for the decoder that reads it (the first
# byte picks the decoder, as in the target).
captures=../shared/fixtures/xtream-captures
if [ -d "$captures" ]; then
    python3 - "$captures" "$corpus" <<'PY'
import json, pathlib, sys
captures, corpus = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
picks = {"get_live_streams": 0, "get_vod_streams": 1, "get_series": 2, "get_live_categories": 3, "auth": 5}
for provider in sorted(p for p in captures.iterdir() if p.is_dir()):
    for name, selector in picks.items():
        path = provider / (name + ".json")
        if not path.exists():
            continue
        answer = json.loads(path.read_bytes())
        if isinstance(answer, list):
            answer = answer[:20]  # a few real elements are seed enough
        seed = bytes([selector]) + json.dumps(answer, ensure_ascii=False).encode()
        (corpus / f"{provider.name}-{name}").write_bytes(seed)
PY
fi
printf '\006{"epg_listings":[{"title":"TWV0ZW8=","description":"","start_timestamp":"1700000000"}]}' >"$corpus/guide"
printf '\004{"info":{"rating":5e9223372036854775807},"movie_data":{"stream_id":1}}' >"$corpus/film"

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build/fuzz/stage/answer_decoders_fuzz -max_total_time="$seconds" -max_len=262144 -timeout=10 \
    -artifact_prefix="$findings/" "$corpus"
