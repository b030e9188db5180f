// "Runtime source details": where this window's runtime configuration came from. The
// settings window places it on its Advanced page.

import { runtimeSourceRows, useRuntimeConfigStore } from './runtimeConfig';

export function RuntimeSourceDetails() {
  const config = useRuntimeConfigStore((s) => s.runtimeConfig);
  const isLoading = useRuntimeConfigStore((s) => s.isLoading);
  return (
    <section className="hm-runtime-source-details" aria-label="Runtime source details" aria-busy={isLoading}>
      <h3>Runtime source details</h3>
      <dl>
        {runtimeSourceRows(config).map((row) => (
          <div key={row.label}>
            <dt>{row.label}</dt>
            <dd>{row.value}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}
