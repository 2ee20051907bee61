#!/bin/sh
for f in *.results.json; do
	echo "$f"
done
